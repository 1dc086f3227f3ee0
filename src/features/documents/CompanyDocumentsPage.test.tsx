import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { onlineManager, QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey } from "@/test/fakeApi";
import { DOCUMENT_PAGE_FRESH_MS, DOCUMENT_PAGE_SIZE, documentKeys, type Document, type DocumentFolder } from "./api/documentsApi";
import { CompanyDocumentsPage } from "./CompanyDocumentsPage";

const ME = {
  id: 1,
  email: "owner@example.test",
  full_name: "Dana Demo",
  role: "admin",
  is_owner: true,
  permissions: ["documents"],
  must_change_password: false,
  legal_acceptance_required: false,
};
const documentNamed = (id: number, title = `Note ${id}`): Document => ({
  id,
  title,
  filename: `note-${id}.txt`,
  media_type: "text/plain",
  size_bytes: 10,
  folder_id: null,
});

// An unfiled list of 250 documents, newest upload first, and every page read the page made.
let stored: Document[];
let pageReads: number[];
let folders: DocumentFolder[];
// What the service no longer shows this user (the owner limited a folder meanwhile).
let hiddenDocuments: Set<number>;
let hiddenFolders: Set<number>;

function serve() {
  stored = Array.from({ length: 250 }, (_, index) => documentNamed(index + 1));
  pageReads = [];
  folders = [];
  hiddenDocuments = new Set();
  hiddenFolders = new Set();
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit = {}) => {
      const key = routeKey(input, init);
      if (key === "GET /auth/me") return json(200, ME);
      if (key === "GET /documents/folders")
        return json(
          200,
          folders.filter((folder) => !hiddenFolders.has(folder.id)),
        );
      if (key === "GET /documents") {
        const query = new URL(input).searchParams;
        if (hiddenFolders.has(Number(query.get("folder_id")))) return json(404, { detail: "Folder not found." });
        const offset = Number(query.get("offset"));
        pageReads.push(offset);
        const shown = stored.filter((document) => !hiddenDocuments.has(document.id));
        return json(200, shown.slice(offset, offset + DOCUMENT_PAGE_SIZE));
      }
      const file = /^GET \/documents\/(\d+)\/(view|download)$/.exec(key);
      if (file) {
        if (hiddenDocuments.has(Number(file[1]))) return json(404, { detail: "Document not found." });
        return new Response("Check the outriggers.", { status: 200, headers: { "Content-Type": "text/plain" } });
      }
      if (key.startsWith("DELETE /documents/")) {
        const id = Number(key.split("/").at(-1));
        stored = stored.filter((document) => document.id !== id);
        return new Response(null, { status: 204 });
      }
      if (key === "POST /documents") {
        const { title } = JSON.parse(String(init.body)) as { title: string };
        stored = [documentNamed(1000, title), ...stored];
        return json(201, stored[0]);
      }
      return json(404, { detail: "Not found" });
    }),
  );
}

beforeEach(() => {
  useAuthStore.setState({ token: "token-documents" });
  serve();
  // The clock stands still unless a test moves it: a slow run never outlives the pages' freshness.
  vi.useFakeTimers({ toFake: ["Date"] });
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
  onlineManager.setOnline(true);
});

let client: QueryClient;

function renderPage() {
  client = new QueryClient({ defaultOptions: { queries: { retry: false, refetchOnWindowFocus: false } } });
  render(
    <QueryClientProvider client={client}>
      <CompanyDocumentsPage />
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

const shownList = () => screen.getByRole("list", { name: "Documents" });
const nextButton = () => within(screen.getByRole("navigation", { name: "Document pages" })).getByRole("button", { name: "Next" });
const reads = (offset: number) => pageReads.filter((read) => read === offset).length;

async function firstPageWithNextOffered() {
  expect(await within(await screen.findByRole("list", { name: "Documents" })).findByText("Note 1")).toBeInTheDocument();
  await waitFor(() => expect(nextButton()).toBeEnabled());
}

describe("CompanyDocumentsPage paging", () => {
  it("shows the page fetched ahead on Next without reading it again, and a page just left on Previous from memory", async () => {
    const user = renderPage();
    await firstPageWithNextOffered();
    expect([reads(0), reads(100)]).toEqual([1, 1]);

    await user.click(nextButton());
    expect(within(shownList()).getByText("Note 101")).toBeInTheDocument();
    expect(screen.getByText("Page 2")).toBeInTheDocument();
    await waitFor(() => expect(reads(200)).toBe(1));
    await user.click(screen.getByRole("button", { name: "Previous" }));
    expect(within(shownList()).getByText("Note 1")).toBeInTheDocument();
    expect([reads(0), reads(100), reads(200)]).toEqual([1, 1, 1]);
  });

  it("shows a deletion and an upload at once, however fresh the pages read before", async () => {
    const user = renderPage();
    await firstPageWithNextOffered();

    await user.click(within(shownList()).getByRole("button", { name: "Delete Note 2" }));
    await user.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Confirm" }));
    // Page 1 read anew: the first document of page 2 moves up into it.
    expect(await within(shownList()).findByText("Note 101")).toBeInTheDocument();
    expect(within(shownList()).queryByText("Note 2")).not.toBeInTheDocument();

    await user.click(screen.getByRole("button", { name: "Upload Document" }));
    const form = screen.getByRole("form", { name: "Upload a document" });
    await user.type(within(form).getByLabelText("Title"), "Crane checklist");
    await user.upload(
      within(form).getByLabelText("File"),
      new File(["Check the outriggers."], "crane.txt", { type: "text/plain" }),
    );
    // jsdom holds the file input empty for its own validation, so the form is submitted directly.
    fireEvent.submit(form);
    expect(await within(shownList()).findByText("Crane checklist")).toBeInTheDocument();
    await user.click(nextButton());
    // The look-ahead was read anew too: page 2 now begins with the document pushed off page 1.
    expect(await within(shownList()).findByText("Note 101")).toBeInTheDocument();
  });

  it("reads the shown pages again on reconnection only once they are no longer fresh", async () => {
    renderPage();
    await firstPageWithNextOffered();
    const readsBefore = pageReads.length;

    act(() => onlineManager.setOnline(false));
    act(() => onlineManager.setOnline(true));
    expect(pageReads.length).toBe(readsBefore);

    vi.setSystemTime(Date.now() + DOCUMENT_PAGE_FRESH_MS + 1);
    act(() => onlineManager.setOnline(false));
    act(() => onlineManager.setOnline(true));
    await waitFor(() => expect(pageReads.slice(readsBefore).sort()).toEqual([0, 100]));
  });
});

describe("CompanyDocumentsPage folder deletion", () => {
  it("tells the folder's count as last read, not as it was when the dialog opened", async () => {
    folders = [{ id: 5, name: "Safety", document_count: 1, restricted: false, allowed_user_ids: null }];
    const user = renderPage();
    await user.click(await within(screen.getByRole("navigation", { name: "Folders" })).findByRole("button", { name: "Safety" }));
    await user.click(screen.getByRole("button", { name: "Delete Folder" }));
    expect(within(screen.getByRole("dialog")).getByText(/This folder contains 1 file\./)).toBeInTheDocument();

    // A file arrived in the folder and the folder list was read again while the dialog was open.
    folders = [{ ...folders[0], document_count: 2 }];
    await act(() => client.invalidateQueries({ queryKey: documentKeys.folders }));
    expect(await within(screen.getByRole("dialog")).findByText(/This folder contains 2 files\./)).toBeInTheDocument();
  });
});

describe("CompanyDocumentsPage when access changes", () => {
  it.each([
    ["View", () => screen.getByRole("dialog", { name: "Note 2" })],
    ["Download", () => document.body],
  ])("answers %s of a document no longer shown with the changed access and drops it from every page", async (action, place) => {
    const user = renderPage();
    await firstPageWithNextOffered();
    hiddenDocuments.add(2);

    await user.click(within(shownList()).getByRole("button", { name: `${action} Note 2` }));
    const message = "Your access to “Note 2” has changed, so it is no longer listed.";
    expect(await within(place()).findByText(message)).toBeInTheDocument();
    expect(screen.queryByText("Document not found.")).not.toBeInTheDocument();
    await waitFor(() => expect(within(shownList()).queryByText("Note 2")).not.toBeInTheDocument());
    // The pages were read again: the first document of page 2 moved up.
    expect(await within(shownList()).findByText("Note 101")).toBeInTheDocument();
  });

  it("leaves a folder no longer shown for All Files, naming it", async () => {
    folders = [{ id: 5, name: "Leadership", document_count: 1, restricted: true, allowed_user_ids: [1] }];
    const user = renderPage();
    const folderList = () => screen.getByRole("navigation", { name: "Folders" });
    const entry = await within(folderList()).findByRole("button", { name: "Leadership" });
    hiddenFolders.add(5);

    await user.click(entry);
    expect(
      await screen.findByText("Your access to the folder “Leadership” has changed, so it is no longer listed."),
    ).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "All Files", level: 2 })).toBeInTheDocument();
    await waitFor(() => expect(within(folderList()).queryByRole("button", { name: "Leadership" })).not.toBeInTheDocument());
  });
});
