import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { installFakeDesktopShell, type FakeDesktopShell } from "@/test/fakeDesktopShell";
import { routeKey } from "@/test/fakeApi";
import type { ReportPhoto } from "../api/fieldFormsApi";
import { ProjectPhotoCard } from "./ProjectPhotoCard";

// The service is faked at fetch here, also while the fake shell is installed.
vi.mock("@/lib/apiTransport", () => ({ transportFetch: (url: string, init: RequestInit) => window.fetch(url, init) }));

const PHOTO: ReportPhoto = {
  id: 7,
  project_id: 12,
  report_id: 30,
  caption: "Ridge <vent>\nnorth side",
  media_type: "image/jpeg",
  created_at: "2026-03-09T20:00:00Z",
};

let shell: FakeDesktopShell | null = null;
afterEach(() => shell?.uninstall());
beforeEach(() => {
  URL.createObjectURL = vi.fn(() => "blob:photo-7");
  URL.revokeObjectURL = vi.fn();
});

function servePhoto(status = 200) {
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    expect(routeKey(input, init)).toBe("GET /field-forms/photos/7/download");
    return status === 200
      ? new Response("jpeg-bytes", { headers: { "Content-Type": "image/jpeg" } })
      : new Response("{}", { status });
  });
}

describe("ProjectPhotoCard", () => {
  it("shows the photo with its caption as text, toggles its size and releases the object URL when it goes away", async () => {
    servePhoto();
    const user = userEvent.setup();
    const { unmount } = render(<ProjectPhotoCard photo={PHOTO} />);
    const enlarge = await screen.findByRole("button", { name: "Enlarge Project Photo" });
    expect(screen.getByRole("img")).toHaveAttribute("alt", PHOTO.caption);
    expect(screen.getByText(/Ridge <vent>/)).toHaveTextContent("Ridge <vent> north side · Report #30");
    await user.click(enlarge);
    expect(screen.getByRole("button", { name: "Shrink Project Photo" })).toBeInTheDocument();
    unmount();
    expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:photo-7");
  });

  it("says when the photo cannot be loaded", async () => {
    servePhoto(404);
    render(<ProjectPhotoCard photo={{ ...PHOTO, caption: "" }} />);
    expect(await screen.findByText("Unable to load photo.")).toBeInTheDocument();
    expect(screen.getByText("Project photo · Report #30")).toBeInTheDocument();
  });

  it("in the desktop shell offers the save dialog with the photo's file name and writes the chosen path", async () => {
    servePhoto();
    shell = installFakeDesktopShell();
    const calls: Array<[string, Record<string, unknown>]> = [];
    shell.handle("dialog.save", (args) => (calls.push(["dialog.save", args]), "/home/crew/project-12-photo-7.jpg"));
    shell.handle("fs.write_file", (args) => (calls.push(["fs.write_file", args]), null));
    const user = userEvent.setup();
    render(<ProjectPhotoCard photo={PHOTO} />);
    await user.click(await screen.findByRole("button", { name: "Save Photo" }));
    await waitFor(() => expect(calls.map(([command]) => command)).toEqual(["dialog.save", "fs.write_file"]));
    expect(calls[0][1]).toEqual({
      defaultPath: "project-12-photo-7.jpg",
      title: "Project photo",
      filters: [{ name: "File", extensions: ["jpg"] }],
    });
    expect(calls[1][1]).toMatchObject({ path: "/home/crew/project-12-photo-7.jpg", data: btoa("jpeg-bytes") });
  });
});
