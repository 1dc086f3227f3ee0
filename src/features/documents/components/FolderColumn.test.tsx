import type { UseQueryResult } from "@tanstack/react-query";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { DocumentFolder, OpenFolder } from "../api/documentsApi";
import { FolderColumn } from "./FolderColumn";

const FOLDERS: DocumentFolder[] = Array.from({ length: 250 }, (_, index) => ({
  id: index + 1,
  name: `Folder ${String(index + 1).padStart(3, "0")}`,
  document_count: 0,
  restricted: false,
  allowed_user_ids: null,
}));
const loaded = { data: FOLDERS, isPending: false, isError: false } as UseQueryResult<DocumentFolder[]>;

const entries = () =>
  within(screen.getByRole("navigation", { name: "Folders" }))
    .getAllByRole("listitem")
    .map((item) => item.textContent);

describe("FolderColumn", () => {
  it.each([
    ["All Files", null, 101, "All Files"],
    ["a folder on the first page", 7, 101, "Folder 007"],
    ["a folder past the first page", 230, 102, "Folder 230"],
  ] as const)("draws a page of folders with %s open and marked", async (_, openFolder: OpenFolder, drawn, current) => {
    const user = userEvent.setup();
    const onOpen = vi.fn();
    render(<FolderColumn folders={loaded} openFolder={openFolder} onOpen={onOpen} />);
    expect(entries()).toHaveLength(drawn);
    expect(entries().slice(1, 101)).toEqual(FOLDERS.slice(0, 100).map((folder) => folder.name));
    expect(screen.getByRole("button", { current: true })).toHaveTextContent(current);

    await user.click(screen.getByRole("button", { name: "Show more (100 of 250)" }));
    await user.click(screen.getByRole("button", { name: "Show more (200 of 250)" }));
    expect(entries()).toEqual(["All Files", ...FOLDERS.map((folder) => folder.name)]);
    await user.click(screen.getByRole("button", { name: "Folder 250" }));
    expect(onOpen).toHaveBeenCalledWith(250);
  });
});
