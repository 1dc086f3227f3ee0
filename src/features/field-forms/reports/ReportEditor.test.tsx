import { createMemoryRouter, RouterProvider } from "react-router";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json, routeKey } from "@/test/fakeApi";
import type { FieldReport, ReportPhoto } from "../api/fieldFormsApi";
import { ReportEditor } from "./ReportEditor";

const prepared = vi.hoisted(() => ({ calls: 0 }));
vi.mock("../lib/preparePhoto", async (original) => ({
  ...(await original<typeof import("../lib/preparePhoto")>()),
  preparePhoto: async () => {
    prepared.calls += 1;
    return "data:image/jpeg;base64,/9j/prepared";
  },
}));

const REPORT: FieldReport = {
  id: 7,
  project_id: 12,
  template_id: 3,
  assignee_id: "usr_a",
  status: "pending",
  version: 4,
  answers: { done: "Framing", safe: "true" },
  definition: {
    title: "site check",
    fields: [
      { id: "done", label: "Work done", type: "textarea", required: true, options: [] },
      { id: "safe", label: "Site safe", type: "checkbox", required: true, options: [] },
    ],
  },
  due_date: "2026-03-09",
  submitted_at: null,
  submitter_name: null,
};
const PHOTO: ReportPhoto = {
  id: 70,
  project_id: 12,
  report_id: 7,
  caption: "",
  media_type: "image/jpeg",
  created_at: "2026-03-09T20:00:00Z",
};

type Answer = (body: unknown) => Response | Promise<Response>;

function installService(writes: Record<string, Answer>, photos: ReportPhoto[] = []) {
  const sent: Array<{ key: string; body: unknown }> = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const key = routeKey(input, init);
    const body = typeof init.body === "string" ? JSON.parse(init.body) : undefined;
    sent.push({ key, body });
    if (key === "GET /field-forms/projects/12/photos") return json(200, photos);
    if (key.startsWith("GET /field-forms/photos/")) return new Response("x", { headers: { "Content-Type": "image/jpeg" } });
    const write = writes[key];
    if (!write) return json(404, { detail: "Not found" });
    return write(body);
  });
  return sent;
}

function renderEditor(report: FieldReport = REPORT, props: { readOnly?: boolean; onSaved?: (report: FieldReport) => void } = {}) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const router = createMemoryRouter([{ path: "/", element: <ReportEditor report={report} {...props} /> }]);
  render(
    <QueryClientProvider client={client}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
}

const picture = (name: string) => new File(["jpeg"], name, { type: "image/jpeg" });

beforeEach(() => {
  prepared.calls = 0;
  URL.createObjectURL = vi.fn(() => "blob:photo");
  URL.revokeObjectURL = vi.fn();
});

describe("ReportEditor photos", () => {
  it("retries a failed attachment with the same key and prepared data, and ignores a pick while attaching", async () => {
    let release: () => void = () => undefined;
    let attempts = 0;
    const sent = installService({
      "POST /field-forms/reports/7/photos": async () => {
        attempts += 1;
        if (attempts === 1) throw new TypeError("Failed to fetch");
        await new Promise<void>((resolve) => (release = resolve));
        return json(201, PHOTO);
      },
    });
    const user = userEvent.setup();
    renderEditor();
    await user.upload(screen.getByLabelText("Choose Photo"), picture("roof.jpg"));
    await screen.findByText(
      "Unable to connect to VELMORA. Check your connection and try again. Your photo is still here. Retry when connected.",
    );
    expect(screen.getByText("Photo not attached: roof.jpg")).toBeInTheDocument();

    await user.click(screen.getByRole("button", { name: "Retry Photo" }));
    await screen.findByText("Attaching photo…");
    await user.upload(screen.getByLabelText("Take Photo"), picture("other.jpg"));
    release();
    await screen.findByText("Photo attached to this report.");

    const uploads = sent
      .filter((entry) => entry.key === "POST /field-forms/reports/7/photos")
      .map((entry) => entry.body as Record<string, string>);
    expect(uploads).toHaveLength(2);
    expect(uploads[1]).toEqual(uploads[0]);
    expect(uploads[0].file_url).toBe("data:image/jpeg;base64,/9j/prepared");
    expect(prepared.calls).toBe(1);
    expect(screen.queryByText(/Photo not attached/)).toBeNull();
  });

  it("keeps Submit Report disabled until the report has a photo, and asks before submitting", async () => {
    const onSaved = vi.fn();
    const sent = installService(
      { "PUT /field-forms/reports/7": (body) => json(200, { ...REPORT, ...(body as object), status: "submitted", version: 5 }) },
      [PHOTO],
    );
    const user = userEvent.setup();
    renderEditor(REPORT, { onSaved });
    const submit = screen.getByRole("button", { name: "Submit Report" });
    expect(submit).toBeDisabled();
    await waitFor(() => expect(submit).toBeEnabled());
    await user.click(submit);
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByText("Submit this report? Submitted reports cannot be edited.")).toBeInTheDocument();
    await user.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(sent.some((entry) => entry.key === "PUT /field-forms/reports/7")).toBe(false);
    await user.click(submit);
    await user.click(within(await screen.findByRole("dialog")).getByRole("button", { name: "Submit Report" }));
    await screen.findByText("Report submitted.");
    expect(sent.find((entry) => entry.key === "PUT /field-forms/reports/7")?.body).toEqual({
      version: 4,
      answers: REPORT.answers,
      submit: true,
    });
    expect(onSaved).toHaveBeenCalledWith(expect.objectContaining({ status: "submitted" }));
  });
});

describe("ReportEditor answers", () => {
  it("shows a stored non-true tick as unticked, stores a touched one as a boolean and keeps entries when a save fails", async () => {
    const sent = installService({
      "PUT /field-forms/reports/7": () => json(409, { detail: "This report was saved elsewhere." }),
    });
    const user = userEvent.setup();
    renderEditor();
    const tick = screen.getByLabelText("Site safe");
    expect(tick).not.toBeChecked();
    await user.click(tick);
    await user.clear(screen.getByLabelText("Work done"));
    await user.type(screen.getByLabelText("Work done"), "Line one{Enter}<b>two</b>");
    expect(screen.getByText("Unsaved entries. Save your draft before leaving this report.")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Save Draft" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "This report was saved elsewhere. Your entries are still here. Retry before leaving.",
    );
    expect(sent.find((entry) => entry.key === "PUT /field-forms/reports/7")?.body).toEqual({
      version: 4,
      answers: { done: "Line one\n<b>two</b>", safe: true },
      submit: false,
    });
    expect(screen.getByLabelText("Work done")).toHaveValue("Line one\n<b>two</b>");
    expect(tick).toBeChecked();
  });

  it.each([
    [
      "a submitted report",
      { ...REPORT, status: "submitted" as const, submitted_at: "2026-03-09T23:30:00Z", submitter_name: "Ann" },
      false,
    ],
    ["a read-only caller", REPORT, true],
  ])("shows %s without photo section or buttons", async (_case, report, readOnly) => {
    installService({}, [PHOTO]);
    renderEditor(report, { readOnly });
    expect(screen.getByLabelText("Work done")).toBeDisabled();
    expect(screen.queryByLabelText("Choose Photo")).toBeNull();
    expect(screen.queryByRole("button", { name: "Save Draft" })).toBeNull();
    expect(await screen.findByRole("heading", { name: "Report Photos" })).toBeInTheDocument();
  });
});
