import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useAuthStore } from "@/lib/tokenStore";
import { json } from "@/test/fakeApi";
import { EmployeeRecord } from "./EmployeeRecord";

const USER_ID = "sso|crew 01/ana";
const BASE = `/api/v1/employees/${encodeURIComponent(USER_ID)}`;
const doc = (id: number, filename: string, media_type: string, document_type = "Other") => ({
  id,
  document_type,
  filename,
  size_bytes: 1025,
  media_type,
});
const CONTACT = {
  contact_email: null,
  phone: "555-0142",
  mailing_address: null,
  hire_date: null,
  emergency_contact_name: null,
  emergency_contact_phone: null,
};

type Answer = (init: RequestInit, url: URL) => Response | Promise<Response>;
let routes: Record<string, Answer>;
let requests: Array<{ method: string; path: string; body: unknown }>;
let created: Array<{ url: string; blob: Blob }>;
let revoked: string[];

function serve(extra: Record<string, Answer> = {}) {
  routes = {
    "GET /contact": () => json(200, CONTACT),
    "GET /paperwork": () =>
      json(200, [
        doc(1, "notes.txt", "text/plain"),
        doc(2, "badge.png", "image/png"),
        doc(3, "w4.pdf", "application/pdf"),
        doc(4, "odd.html", "text/html"),
      ]),
    ...extra,
  };
  requests = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit = {}) => {
      const url = new URL(input);
      const method = init.method ?? "GET";
      expect(url.pathname.startsWith(BASE)).toBe(true);
      const path = url.pathname.slice(BASE.length).replace(/\/\d+/, "/:id");
      requests.push({ method, path: `${path}${url.search}`, body: init.body ? JSON.parse(String(init.body)) : null });
      const answer = routes[`${method} ${path}`];
      return answer ? answer(init, url) : json(404, { detail: "Not found" });
    }),
  );
}

beforeEach(() => {
  useAuthStore.setState({ token: "token-record" });
  created = [];
  revoked = [];
  let next = 0;
  vi.spyOn(URL, "createObjectURL").mockImplementation((blob) => {
    const url = `blob:record/${++next}`;
    created.push({ url, blob: blob as Blob });
    return url;
  });
  vi.spyOn(URL, "revokeObjectURL").mockImplementation((url) => void revoked.push(url));
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function renderRecord() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const view = render(
    <QueryClientProvider client={client}>
      <EmployeeRecord userId={USER_ID} email="ana@velmora.test" fullName="Ana Ruiz" />
    </QueryClientProvider>,
  );
  // The picker offers the four types, but a user can still choose any file.
  return { user: userEvent.setup({ applyAccept: false }), ...view };
}

const entry = (name: string) => screen.getByRole("listitem", { name });

describe("the paperwork preview", () => {
  it("shows text as text, a picture as an image, a PDF framed as a PDF whatever the answer said, and anything else in a frame granted nothing", async () => {
    serve({
      "GET /paperwork/:id/download": (_init, url) =>
        new Response(url.pathname.includes("/1/") ? "Résumé <b>bold</b>" : "<script>alert(1)</script>", {
          status: 200,
          headers: { "Content-Type": "text/html" },
        }),
    });
    const { user } = renderRecord();
    await screen.findByText("notes.txt · 2 KB");

    await user.click(within(entry("notes.txt")).getByRole("button", { name: "View" }));
    let dialog = await screen.findByRole("dialog", { name: "notes.txt" });
    expect(within(dialog).getByText("Résumé <b>bold</b>").tagName).toBe("PRE");
    expect(dialog.querySelector("iframe, img")).toBeNull();
    expect(requests.at(-1)!.path).toBe("/paperwork/:id/download?inline=true");

    await user.click(within(dialog).getByRole("button", { name: "Close" }));
    await user.click(within(entry("badge.png")).getByRole("button", { name: "View" }));
    dialog = await screen.findByRole("dialog", { name: "badge.png" });
    expect(within(dialog).getByRole("img", { name: "badge.png" })).toHaveAttribute("src", created.at(-1)!.url);
    expect(created.at(-1)!.blob.type).toBe("image/png");
    expect(dialog.querySelector("iframe")).toBeNull();

    await user.click(within(dialog).getByRole("button", { name: "Close" }));
    await user.click(within(entry("w4.pdf")).getByRole("button", { name: "View" }));
    dialog = await screen.findByRole("dialog", { name: "w4.pdf" });
    expect(within(dialog).getByText("If your browser cannot display this PDF, use Download to open it.")).toBeInTheDocument();
    const pdfFrame = dialog.querySelector("iframe")!;
    expect(pdfFrame.getAttribute("src")).toBe(created.at(-1)!.url);
    expect(created.at(-1)!.blob.type).toBe("application/pdf");

    await user.click(within(dialog).getByRole("button", { name: "Close" }));
    await user.click(within(entry("odd.html")).getByRole("button", { name: "View" }));
    dialog = await screen.findByRole("dialog", { name: "odd.html" });
    const frame = dialog.querySelector("iframe")!;
    expect(frame.getAttribute("sandbox")).toBe("");
    expect(created.at(-1)!.blob.type).not.toBe("text/html");
    expect(created.every(({ blob }) => blob.type !== "text/html")).toBe(true);
  });

  it("releases each object address when the preview closes, on Escape, and when the section goes away", async () => {
    serve({
      "GET /paperwork/:id/download": () =>
        new Response("%PDF-1.4", { status: 200, headers: { "Content-Type": "application/pdf" } }),
    });
    const { user, unmount } = renderRecord();
    await screen.findByText("w4.pdf · 2 KB");

    await user.click(within(entry("w4.pdf")).getByRole("button", { name: "View" }));
    await screen.findByRole("dialog", { name: "w4.pdf" });
    await user.click(screen.getByRole("button", { name: "Close" }));
    expect(revoked).toEqual([created[0].url]);

    await user.click(within(entry("w4.pdf")).getByRole("button", { name: "View" }));
    const second = await screen.findByRole("dialog", { name: "w4.pdf" });
    within(second).getByRole("button", { name: "Download" }).focus();
    await user.keyboard("{Escape}");
    await waitFor(() => expect(revoked).toEqual([created[0].url, created[1].url]));

    await user.click(within(entry("badge.png")).getByRole("button", { name: "View" }));
    await screen.findByRole("dialog", { name: "badge.png" });
    unmount();
    expect(revoked).toEqual(created.map(({ url }) => url));
  });

  it("shows a failed view under the list and downloads with the file's own name", async () => {
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => undefined);
    serve({
      "GET /paperwork/:id/download": (_init, url) =>
        url.searchParams.has("inline")
          ? json(404, { detail: "Document not found." })
          : new Response("bytes", { status: 200, headers: { "Content-Type": "text/plain" } }),
    });
    const { user } = renderRecord();
    await screen.findByText("notes.txt · 2 KB");
    await user.click(within(entry("notes.txt")).getByRole("button", { name: "View" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Document not found.");

    await user.click(within(entry("notes.txt")).getByRole("button", { name: "Download" }));
    await waitFor(() => expect(click).toHaveBeenCalledTimes(1));
    const anchor = click.mock.contexts[0] as HTMLAnchorElement;
    expect(anchor.download).toBe("notes.txt");
    expect(requests.at(-1)!.path).toBe("/paperwork/:id/download");
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("uploading and deleting paperwork", () => {
  const file = (bytes: number, type: string, name = "w4.pdf") => new File([new Uint8Array(bytes).fill(0x25)], name, { type });

  it("refuses a file by size before type and keeps the dialog and its choices after a refusal", async () => {
    let answer: Response = json(422, {
      detail: [
        { loc: ["body", "file_url"], type: "value_error", msg: "Value error, The file’s contents do not match its type." },
      ],
    });
    serve({ "POST /paperwork": () => answer });
    const { user } = renderRecord();
    await user.click(await screen.findByRole("button", { name: "Upload Paperwork" }));
    const dialog = await screen.findByRole("dialog", { name: "Upload Paperwork" });
    expect(within(dialog).getByLabelText("Document Type")).toHaveValue("Application");
    const upload = () => user.click(within(dialog).getByRole("button", { name: "Upload" }));

    await upload();
    expect(within(dialog).getByRole("alert")).toHaveTextContent("Choose a file between 1 byte and 5 MB.");
    await user.upload(within(dialog).getByLabelText("File"), file(0, "image/gif", "empty.gif"));
    await upload();
    expect(within(dialog).getByRole("alert")).toHaveTextContent("Choose a file between 1 byte and 5 MB.");
    await user.upload(within(dialog).getByLabelText("File"), file(3, "image/gif", "a.gif"));
    await upload();
    expect(within(dialog).getByRole("alert")).toHaveTextContent("Choose a PDF, text, PNG or JPEG file.");
    expect(requests.filter((request) => request.method === "POST")).toEqual([]);

    await user.selectOptions(within(dialog).getByLabelText("Document Type"), "W-4");
    await user.upload(within(dialog).getByLabelText("File"), file(3, "application/pdf"));
    await upload();
    expect(await within(dialog).findByRole("alert")).toHaveTextContent("File Url: The file’s contents do not match its type.");
    expect(within(dialog).getByLabelText("Document Type")).toHaveValue("W-4");
    expect((within(dialog).getByLabelText("File") as HTMLInputElement).files![0].name).toBe("w4.pdf");
    expect(requests.find((request) => request.method === "POST")!.body).toEqual({
      document_type: "W-4",
      filename: "w4.pdf",
      file_url: "data:application/pdf;base64,JSUl",
    });

    answer = json(201, doc(9, "w4.pdf", "application/pdf", "W-4"));
    await upload();
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(screen.getByText("Paperwork Uploaded")).toBeInTheDocument();
  });

  it("steps back a page after deleting the only entry of a later page, and stays after deleting one of several", async () => {
    const page0 = Array.from({ length: 100 }, (_, index) => doc(200 - index, `log ${index}.txt`, "text/plain"));
    let page1 = [doc(50, "last.txt", "text/plain")];
    serve({
      "GET /paperwork": (_init, url) => json(200, url.searchParams.get("offset") === "100" ? page1 : page0),
      "DELETE /paperwork/:id": () => {
        page1 = [];
        return new Response(null, { status: 204 });
      },
    });
    const { user } = renderRecord();
    // A hundred rows: text lookups keep the test quick where role lookups would walk every row.
    const button = (row: string, label: string) => within(screen.getByText(`${row} · 2 KB`).closest("li")!).getByText(label);
    const pager = (label: string) => within(screen.getByLabelText("Paperwork pages")).getByText(label);
    await screen.findByText("log 0.txt · 2 KB");
    expect(pager("Previous")).toBeDisabled();
    await user.click(pager("Next"));
    await screen.findByText("last.txt · 2 KB");
    expect(requests.at(-1)!.path).toBe("/paperwork?offset=100");
    expect(pager("Next")).toBeDisabled();

    await user.click(button("last.txt", "Delete"));
    const confirm = await screen.findByRole("dialog", { name: "Delete Paperwork?" });
    expect(confirm).toHaveTextContent("Remove last.txt from Ana Ruiz’s paperwork?");
    await user.click(within(confirm).getByText("Delete"));
    await screen.findByText("log 0.txt · 2 KB");
    expect(pager("Previous")).toBeDisabled();

    await user.click(button("log 5.txt", "Delete"));
    await user.click(within(await screen.findByRole("dialog", { name: "Delete Paperwork?" })).getByText("Delete"));
    await waitFor(() => expect(screen.queryByText("Remove log 5.txt from Ana Ruiz’s paperwork?")).toBeNull());
    expect(requests.filter((request) => request.method === "GET" && request.path.startsWith("/paperwork?")).at(-1)!.path).toBe(
      "/paperwork?offset=0",
    );
  });
});

describe("the contact", () => {
  it("saves six nulls from blank fields, keeps the input after a failure, and shares one status line with uploads", async () => {
    let fail = true;
    serve({
      "PUT /contact": (init) =>
        fail
          ? json(422, {
              detail: [{ loc: ["body", "phone"], type: "string_too_long", msg: "String should have at most 60 characters" }],
            })
          : json(200, JSON.parse(String(init.body))),
      "POST /paperwork": () => json(201, doc(9, "a.txt", "text/plain")),
    });
    const { user } = renderRecord();
    const email = await screen.findByLabelText("Contact Email");
    expect(email).toHaveValue("ana@velmora.test");
    expect(screen.getByLabelText("Phone")).toHaveValue("555-0142");
    for (const label of ["Contact Email", "Phone"]) await user.clear(screen.getByLabelText(label));
    await user.type(screen.getByLabelText("Emergency Contact"), "  ");

    await user.click(screen.getByRole("button", { name: "Save Contact" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Phone: String should have at most 60 characters");
    expect(screen.getByLabelText("Emergency Contact")).toHaveValue("  ");
    expect(requests.find((request) => request.method === "PUT")!.body).toEqual({
      contact_email: null,
      phone: null,
      mailing_address: null,
      hire_date: null,
      emergency_contact_name: null,
      emergency_contact_phone: null,
    });

    fail = false;
    await user.click(screen.getByRole("button", { name: "Save Contact" }));
    expect(await screen.findByText("Contact Saved")).toBeInTheDocument();

    await user.click(screen.getByRole("button", { name: "Upload Paperwork" }));
    await user.upload(screen.getByLabelText("File"), new File(["a"], "a.txt", { type: "text/plain" }));
    await user.click(screen.getByRole("button", { name: "Upload" }));
    await screen.findByText("Paperwork Uploaded");
    expect(screen.queryByText("Contact Saved")).toBeNull();
  });

  it("offers a retry when the contact or the list cannot be read", async () => {
    let down = true;
    serve({
      "GET /contact": () => (down ? json(503, { detail: "Service unavailable." }) : json(200, CONTACT)),
      "GET /paperwork": () => (down ? json(503, { detail: "Service unavailable." }) : json(200, [])),
    });
    const { user } = renderRecord();
    expect(await screen.findByText(/Unable to load contact\. Service unavailable\./)).toBeInTheDocument();
    expect(await screen.findByText(/Unable to load paperwork\. Service unavailable\./)).toBeInTheDocument();
    down = false;
    await user.click(screen.getByRole("button", { name: "Retry Contact" }));
    await user.click(screen.getByRole("button", { name: "Retry Paperwork" }));
    expect(await screen.findByLabelText("Phone")).toHaveValue("555-0142");
    expect(await screen.findByText("No paperwork uploaded.")).toBeInTheDocument();
  });
});
