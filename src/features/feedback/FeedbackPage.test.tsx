import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { beforeEach, describe, expect, it, vi } from "vitest";

const apiRequest = vi.hoisted(() => vi.fn());
vi.mock("@/lib/api", async (importOriginal) => ({ ...(await importOriginal<typeof import("@/lib/api")>()), apiRequest }));
const copyText = vi.hoisted(() => vi.fn());
vi.mock("@/components/copyForAi", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/components/copyForAi")>()),
  copyText,
}));

import { ApiError } from "@/lib/api";
import { UndoProvider } from "@/components";
import { FeedbackPage } from "./FeedbackPage";
import type { Improvement } from "./api/feedbackApi";

const ADMIN = { id: "u1", email: "a@example.com", role: "admin", is_owner: false };
const EMPLOYEE = { id: "u2", email: "e@example.com", role: "member", is_owner: false };

function improvement(id: number, fields: Partial<Improvement> = {}): Improvement {
  return {
    id,
    title: `Idea ${id}`,
    description: null,
    feedback_type: "feature",
    priority: "medium",
    related_module: "other",
    status: "new",
    archived_at: null,
    completed_at: null,
    ...fields,
  };
}

let records: Improvement[];
let calls: string[];
let failures: Map<string, unknown>;

function answer(path: string, options: { method?: string; body?: string } = {}) {
  const method = options.method ?? "GET";
  const call = `${method} ${path}`;
  calls.push(options.body ? `${call} ${options.body}` : call);
  if (failures.has(call)) return Promise.reject(failures.get(call));
  // Copies, as a service answer would be: the page never sees the fake's own records change.
  if (path === "/feedback") return Promise.resolve(structuredClone(records.filter((item) => !item.archived_at)));
  if (path === "/feedback?include_archived=true") return Promise.resolve(structuredClone(records));
  if (path === "/auth/me") return new Promise(() => undefined);
  if (path === "/feedback/submit") return Promise.resolve({});
  const match = /^\/feedback\/(\d+)(\/restore|\/permanent)?$/.exec(path);
  const record = match && records.find((item) => item.id === Number(match[1]));
  if (!record) return Promise.reject(new ApiError("Not found.", 404));
  if (method === "PATCH") Object.assign(record, JSON.parse(options.body ?? "{}"));
  else if (method === "DELETE" && match[2] === "/permanent") records = records.filter((item) => item !== record);
  else if (method === "DELETE") record.archived_at = "2026-12-10T10:00:00Z";
  else if (match[2] === "/restore") record.archived_at = null;
  return Promise.resolve(undefined);
}

function renderPage(user: Record<string, unknown> | null = ADMIN) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  if (user) client.setQueryData(["current-user"], user);
  else client.setQueryDefaults(["current-user"], { queryFn: () => new Promise(() => undefined) });
  render(
    <QueryClientProvider client={client}>
      <UndoProvider>
        <FeedbackPage />
      </UndoProvider>
    </QueryClientProvider>,
  );
  return client;
}

const writes = () => calls.filter((call) => !call.startsWith("GET "));

beforeEach(() => {
  records = [
    improvement(1, { title: "Faster invoices", status: "planned", priority: "high", related_module: "projects" }),
    improvement(2, { title: "Done already", status: "complete", completed_at: "2026-12-01T12:00:00Z" }),
    improvement(3, { title: "Old request", archived_at: "2026-11-01T00:00:00Z", description: "Line one\nLine two" }),
  ];
  calls = [];
  failures = new Map();
  apiRequest.mockReset();
  apiRequest.mockImplementation(answer);
  copyText.mockReset();
});

describe("FeedbackPage for everyone", () => {
  it.each([
    ["an employee", EMPLOYEE],
    ["a user not loaded yet", null],
  ])("shows %s the title and the capture form only, and never asks for the list", async (_name, user) => {
    renderPage(user);
    expect(screen.getByRole("heading", { name: "Improvements" })).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "Quick Capture" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Archived" })).not.toBeInTheDocument();
    expect(screen.queryByRole("group", { name: /^Open/ })).not.toBeInTheDocument();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(calls.filter((call) => call.startsWith("GET /feedback"))).toEqual([]);
  });

  it("keeps the draft when delivery fails and resets the form once it succeeds", async () => {
    const user = userEvent.setup();
    renderPage(EMPLOYEE);
    const submit = screen.getByRole("button", { name: "Submit" });
    expect(submit).toBeDisabled();
    await user.type(screen.getByRole("textbox", { name: "Title" }), "  Offline clock  ");
    await user.type(screen.getByRole("textbox", { name: "Details" }), "   ");
    await user.selectOptions(screen.getByRole("combobox", { name: "Type" }), "bug");
    await user.selectOptions(screen.getByRole("combobox", { name: "Module" }), "calendar");

    failures.set("POST /feedback/submit", new ApiError("The service is busy.", 503));
    await user.click(submit);
    expect(await screen.findByRole("alert")).toHaveTextContent("The service is busy.");
    expect(screen.getByRole("textbox", { name: "Title" })).toHaveValue("  Offline clock  ");
    expect(screen.getByRole("combobox", { name: "Type" })).toHaveValue("bug");

    failures.set("POST /feedback/submit", null);
    await user.click(submit);
    expect(await screen.findByRole("alert")).toHaveTextContent("Improvement could not be created.");

    failures.clear();
    await user.click(submit);
    expect(await screen.findByRole("status")).toHaveTextContent("Thank you! Your improvement has been submitted.");
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    expect(writes().at(-1)).toBe(
      'POST /feedback/submit {"title":"Offline clock","description":null,"feedback_type":"bug","priority":"medium","related_module":"calendar"}',
    );
    expect(screen.getByRole("textbox", { name: "Title" })).toHaveValue("");
    expect(
      ["Type", "Priority", "Module"].map((name) => (screen.getByRole("combobox", { name }) as HTMLSelectElement).value),
    ).toEqual(["feature", "medium", "other"]);
  });
});

describe("FeedbackPage for administrators", () => {
  it("counts open and complete improvements of the shown list and draws its chips", async () => {
    renderPage();
    const card = await screen.findByRole("article", { name: "Faster invoices" });
    expect(screen.getByRole("group", { name: "Open: 1" })).toBeInTheDocument();
    expect(screen.getByRole("group", { name: "Complete: 1" })).toBeInTheDocument();
    expect(within(card).getByText("High")).toHaveClass("text-red-700");
    expect(within(card).getByText("Planned")).toBeInTheDocument();
    expect(within(card).getByText("Projects")).toBeInTheDocument();
    expect(screen.getByRole("article", { name: "Done already" })).toHaveTextContent(/Completed \S+/);
    expect(screen.queryByRole("article", { name: "Old request" })).not.toBeInTheDocument();
  });

  it("offers undo after completing, and not after saving an already complete improvement", async () => {
    const user = userEvent.setup();
    const client = renderPage();
    client.setQueryData(["timeline-events", "x"], []);
    const card = await screen.findByRole("article", { name: "Faster invoices" });
    await user.click(within(card).getByRole("button", { name: "Edit feedback" }));
    const editor = screen.getByRole("article", { name: "Editing Faster invoices" });
    await user.selectOptions(within(editor).getByRole("combobox", { name: "Status" }), "complete");
    await user.clear(within(editor).getByRole("textbox", { name: "Details" }));
    await user.click(within(editor).getByRole("button", { name: "Save feedback" }));

    expect(await screen.findByText("Improvement completed.")).toBeInTheDocument();
    expect(writes()).toEqual([
      'PATCH /feedback/1 {"title":"Faster invoices","description":null,"feedback_type":"feature","priority":"high","related_module":"projects","status":"complete"}',
    ]);
    await waitFor(() => expect(client.getQueryState(["timeline-events", "x"])?.isInvalidated).toBe(true));
    await user.click(screen.getByRole("button", { name: "Undo" }));
    await waitFor(() => expect(writes().at(-1)).toBe('PATCH /feedback/1 {"status":"planned"}'));

    const done = screen.getByRole("article", { name: "Done already" });
    await user.click(within(done).getByRole("button", { name: "Edit feedback" }));
    await user.click(
      within(screen.getByRole("article", { name: "Editing Done already" })).getByRole("button", { name: "Save feedback" }),
    );
    await waitFor(() => expect(writes()).toHaveLength(3));
    await waitFor(() => expect(screen.queryByRole("article", { name: "Editing Done already" })).not.toBeInTheDocument());
    expect(screen.queryByText("Improvement completed.")).not.toBeInTheDocument();
  });

  it("archives with undo, restores into the active view, and deletes only after yes", async () => {
    const user = userEvent.setup();
    renderPage();
    const card = await screen.findByRole("article", { name: "Faster invoices" });
    await user.click(within(card).getByRole("button", { name: "Archive feedback" }));
    expect(await screen.findByText("Improvement archived.")).toBeInTheDocument();
    await waitFor(() => expect(screen.queryByRole("article", { name: "Faster invoices" })).not.toBeInTheDocument());
    await user.click(screen.getByRole("button", { name: "Undo" }));
    expect(await screen.findByRole("article", { name: "Faster invoices" })).toBeInTheDocument();
    expect(writes()).toEqual(["DELETE /feedback/1", "POST /feedback/1/restore"]);

    await user.click(screen.getByRole("button", { name: "Archived" }));
    const old = await screen.findByRole("article", { name: "Old request" });
    expect(screen.queryByRole("heading", { name: "Quick Capture" })).not.toBeInTheDocument();
    expect(within(old).getByText(/Line one\s+Line two/)).toHaveClass("whitespace-pre-line");
    await user.click(within(old).getByRole("button", { name: "Delete" }));
    const question = screen.getByRole("dialog");
    expect(question).toHaveTextContent('Permanently delete "Old request"? This cannot be undone.');
    await user.click(within(question).getByRole("button", { name: "Cancel" }));
    expect(writes()).toHaveLength(2);

    await user.click(within(old).getByRole("button", { name: "Delete" }));
    await user.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(writes().at(-1)).toBe("DELETE /feedback/3/permanent"));
    expect(await screen.findByText("No archived improvements yet")).toBeInTheDocument();

    records.push(improvement(4, { title: "Parked", archived_at: "2026-12-01T00:00:00Z" }));
    await user.click(screen.getByRole("button", { name: "Active" }));
    await user.click(screen.getByRole("button", { name: "Archived" }));
    await user.click(within(await screen.findByRole("article", { name: "Parked" })).getByRole("button", { name: "Restore" }));
    expect(await screen.findByRole("heading", { name: "Quick Capture" })).toBeInTheDocument();
    expect(await screen.findByRole("article", { name: "Parked" })).toBeInTheDocument();
  });

  it("shows archive, restore, delete and edit failures on a line visible in either view", async () => {
    const user = userEvent.setup();
    renderPage();
    failures.set("DELETE /feedback/1", new ApiError("Archive refused.", 409));
    await user.click(
      within(await screen.findByRole("article", { name: "Faster invoices" })).getByRole("button", { name: "Archive feedback" }),
    );
    expect(await screen.findByRole("alert")).toHaveTextContent("Archive refused.");
    expect(screen.queryByText("Improvement archived.")).not.toBeInTheDocument();

    await user.click(screen.getByRole("button", { name: "Archived" }));
    failures.set("POST /feedback/3/restore", undefined);
    await user.click(
      within(await screen.findByRole("article", { name: "Old request" })).getByRole("button", { name: "Restore" }),
    );
    expect(await screen.findByRole("alert")).toHaveTextContent("Improvement could not be restored.");
    expect(screen.getByRole("button", { name: "Archived" })).toHaveAttribute("aria-pressed", "true");

    failures.set("DELETE /feedback/3/permanent", new ApiError("Deletion refused.", 403));
    await user.click(within(screen.getByRole("article", { name: "Old request" })).getByRole("button", { name: "Delete" }));
    await user.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Delete" }));
    expect(await screen.findByText("Deletion refused.")).toBeInTheDocument();

    failures.set("PATCH /feedback/3", null);
    await user.click(within(screen.getByRole("article", { name: "Old request" })).getByRole("button", { name: "Edit feedback" }));
    const editor = screen.getByRole("article", { name: "Editing Old request" });
    await user.type(within(editor).getByRole("textbox", { name: "Title" }), "!");
    await user.click(within(editor).getByRole("button", { name: "Save feedback" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Improvement could not be saved.");
    expect(
      within(screen.getByRole("article", { name: "Editing Old request" })).getByRole("textbox", { name: "Title" }),
    ).toHaveValue("Old request!");
  });

  it("copies the selection, or the whole shown list when nothing is selected", async () => {
    const user = userEvent.setup();
    renderPage();
    await screen.findByRole("article", { name: "Faster invoices" });
    const copy = async (label: string) => {
      await user.click(screen.getByRole("button", { name: "Copy" }));
      await user.click(screen.getByRole("button", { name: label }));
      return copyText.mock.calls.at(-1)?.[0];
    };
    expect(await copy("Copy Checklist")).toBe("☐ Faster invoices\n☐ Done already");
    expect(await copy("Copy for AI")).toBe(await copy("Export for AI"));

    await user.click(screen.getByRole("button", { name: "Selection Mode" }));
    await user.click(screen.getByRole("checkbox", { name: "Select Done already" }));
    expect(screen.getByText("1 selected")).toBeInTheDocument();
    expect(await copy("Copy Selected")).toBe("Done already");
    expect(await copy("Copy for AI")).toMatch(/^VELMORA Improvement\n\nTitle:\nDone already\n/);

    await user.click(screen.getByRole("button", { name: "Select All" }));
    expect(screen.getByText("2 selected")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Archived" }));
    await user.click(screen.getByRole("button", { name: "Active" }));
    expect(screen.getByText("0 selected")).toBeInTheDocument();
  });

  it("shows that the list could not load, with both figures at 0", async () => {
    failures.set("GET /feedback", new ApiError("Down", 503));
    renderPage();
    expect(await screen.findByText("Feedback could not load.")).toBeInTheDocument();
    expect(screen.getByRole("group", { name: "Open: 0" })).toBeInTheDocument();
    expect(screen.getByRole("group", { name: "Complete: 0" })).toBeInTheDocument();
  });
});
