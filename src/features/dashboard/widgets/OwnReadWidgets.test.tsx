import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { createMemoryRouter, RouterProvider } from "react-router";
import type { FieldReport } from "@/features/field-forms/ReportEditor";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey } from "@/test/fakeApi";
import { clockInText, ClockedInEmployeesWidget } from "./ClockedInEmployeesWidget";
import { LeadFollowUpsWidget } from "./LeadFollowUpsWidget";
import { SubmittedReportsWidget } from "./SubmittedReportsWidget";

vi.setConfig({ testTimeout: 20_000 });

const REPORT: FieldReport = {
  id: 31,
  project_id: 12,
  template_id: 3,
  assignee_id: "usr_a",
  status: "submitted",
  version: 5,
  answers: { done: "Framed the north wall" },
  definition: {
    title: "Daily log",
    fields: [{ id: "done", label: "Work done", type: "textarea", required: true, options: [] }],
    business_timezone: "America/New_York",
  },
  due_date: "2026-12-12",
  submitted_at: "2026-12-12T22:00:00Z",
  submitter_name: "Riley",
};

type Answer = (body: unknown) => Response | Promise<Response>;
let routes: Record<string, Answer>;
let sent: Array<{ key: string; body: unknown }>;
const originalStore = useAuthStore.getState();

beforeEach(() => {
  useAuthStore.setState({ ...originalStore, token: "session" });
  sent = [];
  routes = {};
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const key = routeKey(input, init);
    const body = typeof init.body === "string" ? JSON.parse(init.body) : undefined;
    sent.push({ key, body });
    if (key.startsWith("GET /field-forms/projects/")) return json(200, []);
    return routes[key]?.(body) ?? json(404, { detail: "Not found" });
  });
});

afterEach(() => {
  vi.restoreAllMocks();
  useAuthStore.setState(originalStore);
});

function renderWidget(widget: React.ReactNode) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <RouterProvider router={createMemoryRouter([{ path: "/", element: widget }])} />
    </QueryClientProvider>,
  );
}

describe("widgets with reads of their own", () => {
  it.each([
    ["Lead Follow-Ups", "GET /leads", () => <LeadFollowUpsWidget today="2026-12-13" />, "Lead follow-ups could not load."],
    ["Employees", "GET /overview/employees", () => <ClockedInEmployeesWidget />, "Clocked-in employees could not load."],
    ["Reports", "GET /overview/reports", () => <SubmittedReportsWidget />, "Submitted reports could not load."],
  ])("%s announce a failure without retrying", async (_name, key, widget, failed) => {
    routes[key] = () => json(500, { detail: "Down" });
    renderWidget(widget());
    expect(await screen.findByRole("alert")).toHaveTextContent(failed);
    expect(sent.filter((request) => request.key === key)).toHaveLength(1);
  });

  it.each([
    ["Lead Follow-Ups", "GET /leads", () => <LeadFollowUpsWidget today="2026-12-13" />, "No follow-ups due today or overdue."],
    ["Employees", "GET /overview/employees", () => <ClockedInEmployeesWidget />, "No employees are clocked in."],
    ["Reports", "GET /overview/reports", () => <SubmittedReportsWidget />, "No submitted reports awaiting your review."],
  ])("%s show their empty text", async (_name, key, widget, empty) => {
    routes[key] = () => json(200, []);
    renderWidget(widget());
    expect(await screen.findByText(empty)).toBeVisible();
  });

  it.each([
    ["2026-12-13T14:05:00Z", "America/New_York", "Dec 13, 2026, 9:05 AM EST"],
    ["2026-12-13T14:05:00Z", "America/Los_Angeles", "Dec 13, 2026, 6:05 AM PST"],
    ["2026-07-01T23:30:00Z", "America/Denver", "Jul 1, 2026, 5:30 PM MDT"],
  ])("show a clock-in at %s in the shift's zone %s", (instant, zone, text) => {
    expect(clockInText(instant, zone, "en-US").replace(/\u202f/g, " ")).toBe(text);
  });
});

describe("report review", () => {
  async function openReport() {
    renderWidget(<SubmittedReportsWidget />);
    await userEvent.click(await screen.findByRole("button", { name: /Daily log/ }));
    return screen.findByRole("dialog", { name: "Review Report" });
  }

  it("shows the report read-only, posts the loaded version once, and closes after the list was read again", async () => {
    let reviewed = false;
    let finishReview: () => void = () => {};
    routes["GET /overview/reports"] = () =>
      json(200, reviewed ? [] : [{ id: 31, title: "Daily log", project_name: "Deck", submitter_name: "Riley" }]);
    routes["GET /overview/reports/31"] = () => json(200, REPORT);
    routes["POST /overview/reports/31/review"] = () =>
      new Promise((resolve) => {
        finishReview = () => {
          reviewed = true;
          resolve(new Response(null, { status: 204 }));
        };
      });
    renderWidget(<SubmittedReportsWidget />);
    expect(await screen.findByRole("button", { name: /Daily log/ })).toHaveTextContent("Deck · Riley");
    await userEvent.click(screen.getByRole("button", { name: /Daily log/ }));
    const dialog = await screen.findByRole("dialog", { name: "Review Report" });
    expect(await within(dialog).findByDisplayValue("Framed the north wall")).toBeDisabled();
    const mark = within(dialog).getByRole("button", { name: "Mark Reviewed" });
    await userEvent.dblClick(mark);
    expect(within(dialog).getByRole("button", { name: "Saving…" })).toBeDisabled();
    for (const close of within(dialog).getAllByRole("button", { name: "Close" })) expect(close).toBeDisabled();
    await userEvent.keyboard("{Escape}");
    expect(screen.getByRole("dialog", { name: "Review Report" })).toBeInTheDocument();
    finishReview();
    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    expect(screen.getByText("No submitted reports awaiting your review.")).toBeVisible();
    expect(sent.filter((request) => request.key === "POST /overview/reports/31/review")).toEqual([
      { key: "POST /overview/reports/31/review", body: { version: 5 } },
    ]);
  });

  it("shows the service's refusal and stays open", async () => {
    routes["GET /overview/reports"] = () => json(200, [{ id: 31, title: "Daily log", project_name: "Deck", submitter_name: "" }]);
    routes["GET /overview/reports/31"] = () => json(200, REPORT);
    routes["POST /overview/reports/31/review"] = () => json(409, { detail: "This report changed since you opened it." });
    const dialog = await openReport();
    await userEvent.click(await within(dialog).findByRole("button", { name: "Mark Reviewed" }));
    expect(await within(dialog).findByRole("alert")).toHaveTextContent("This report changed since you opened it.");
    expect(within(dialog).getByRole("button", { name: "Mark Reviewed" })).toBeEnabled();
  });

  it("cannot mark a report that did not load, and still closes", async () => {
    routes["GET /overview/reports"] = () => json(200, [{ id: 31, title: "Daily log", project_name: "Deck" }]);
    routes["GET /overview/reports/31"] = () => json(500, { detail: "Down" });
    const dialog = await openReport();
    expect(await within(dialog).findByText("This report could not load. Close and try again.")).toBeVisible();
    expect(within(dialog).getByRole("button", { name: "Mark Reviewed" })).toBeDisabled();
    await userEvent.click(within(dialog).getAllByRole("button", { name: "Close" }).at(-1)!);
    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    expect(sent.filter((request) => request.key === "GET /overview/reports/31")).toHaveLength(1);
  });
});
