import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { Where } from "@/test/Where";
import { UndoProvider } from "@/components/UndoProvider";
import { installFakeService, json, type RecordedRequest } from "@/test/fakeService";
import { makeEvent, makeFollowUp, makeRange, makeTask } from "../testing/calendarFixtures";
import { CalendarPage } from "../CalendarPage";
import { filterCalendarRange } from "../lib/calendarFilters";
import { buildDailyAgenda } from "../lib/dailyAgenda";
import { gridRowItems } from "../lib/gridRowItems";

vi.mock("../lib/calendarFilters", async (original) => {
  const actual = await original<typeof import("../lib/calendarFilters")>();
  return { ...actual, filterCalendarRange: vi.fn(actual.filterCalendarRange) };
});
vi.mock("../lib/dailyAgenda", async (original) => {
  const actual = await original<typeof import("../lib/dailyAgenda")>();
  return { ...actual, buildDailyAgenda: vi.fn(actual.buildDailyAgenda) };
});
vi.mock("../lib/gridRowItems", async (original) => {
  const actual = await original<typeof import("../lib/gridRowItems")>();
  return { ...actual, gridRowItems: vi.fn(actual.gridRowItems) };
});

// The month grid takes a while to render in the test DOM when the machine is busy.
const SLOW = { timeout: 8000 };

const business = (fields: object) => ({
  icon: "",
  logo_url: null,
  timezone: "America/Denver",
  work_days: [1, 2, 3, 4, 5],
  hours_per_workday: 8,
  ...fields,
});
const BUSINESSES = {
  businesses: [
    business({ id: 1, name: "Personal", color: "#28534f", is_personal: true }),
    business({ id: 10, name: "Summit Roofing", color: "#2f6f9f", is_personal: false }),
    business({ id: 20, name: "Canyon Remodeling", color: "#b5652b", is_personal: false }),
  ],
  active_business_id: 10,
  primary_business_id: 10,
};
const PROJECTS = [
  { id: 7, business_id: 10, name: "Kitchen", status: "active" },
  { id: 8, business_id: 20, name: "Deck", status: "active" },
  { id: 9, business_id: 20, name: "Old barn", status: "completed" },
];

let email: string;
let ranges: string[];

function setup(routes: Record<string, (request: RecordedRequest) => Response> = {}) {
  ranges = [];
  return installFakeService({
    "GET /auth/me": () => json(200, { id: 1, email, full_name: "Ann", role: "admin", is_owner: true, permissions: null }),
    "GET /businesses": () => json(200, BUSINESSES),
    "GET /personal-workspace": () => json(200, { name: "Home", color: "#112233" }),
    "GET /field-notes/projects": () => json(200, PROJECTS),
    "GET /calendar": (request) => {
      ranges.push(request.search);
      return json(
        200,
        makeRange({
          projects: PROJECTS.slice(0, 2).map(({ id, business_id, name, status }) => ({ id, business_id, name, status })),
          calendar_events: [
            makeEvent({ id: 1, title: "Roof inspection", business_id: 10, start_date: "2026-03-10" }),
            makeEvent({ id: 2, title: "Deck meeting", business_id: 20, project_id: 8, start_date: "2026-03-10" }),
            makeEvent({ id: 3, title: "Dentist", category: "personal", business_id: null, start_date: "2026-03-11" }),
          ],
          project_tasks: [makeTask({ id: 100, project_id: 7 })],
          lead_follow_ups: [makeFollowUp({ lead_id: 50, business_id: 10, title: "Call Mrs Gray" })],
        }),
      );
    },
    ...routes,
  });
}

function renderPage(path = "/app/calendar", client = new QueryClient({ defaultOptions: { queries: { retry: false } } })) {
  const view = render(
    <QueryClientProvider client={client}>
      <UndoProvider>
        <MemoryRouter initialEntries={[path]}>
          <Routes>
            <Route path="/app/calendar" element={<CalendarPage />} />
            <Route path="*" element={<Where />} />
          </Routes>
        </MemoryRouter>
      </UndoProvider>
    </QueryClientProvider>,
  );
  return { ...view, user: userEvent.setup() };
}

beforeEach(() => {
  email = "Ann@Example.test";
  localStorage.clear();
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-03-10T18:00:00Z"));
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("CalendarPage", { timeout: 40_000 }, () => {
  it("shows the month of today with the primary business's items and its agenda", async () => {
    setup();
    renderPage();
    expect(await screen.findByRole("heading", { name: "March 2026" }, SLOW)).toBeInTheDocument();
    expect(await screen.findByRole("button", { name: "Roof inspection" }, SLOW)).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Deck meeting" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Dentist" })).toBeNull();
    expect(ranges[0]).toBe("?start=2026-03-01&end=2026-04-04");
    expect(screen.getByRole("button", { name: "Workspace: Summit Roofing" })).toBeInTheDocument();
    const agenda = screen.getByRole("region", { name: "Daily Agenda" });
    expect(within(agenda).getByText("Mar 10, 2026")).toBeInTheDocument();
    expect(
      within(agenda)
        .getAllByText(/Calendar|Project Task|Lead Follow-Up/)
        .map((node) => node.textContent),
    ).toEqual(["Calendar", "Project Task", "Lead Follow-Up"]);
    expect(screen.getByRole("button", { name: "View agenda for Mar 10, 2026" })).toHaveAttribute("aria-current", "date");
  });

  it("shows the month again from the same answers without going over the range anew", async () => {
    setup();
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const first = renderPage("/app/calendar", client);
    expect(await screen.findByRole("button", { name: "Roof inspection" }, SLOW)).toBeInTheDocument();
    await waitFor(() => expect(client.isFetching()).toBe(0));
    first.unmount();
    const derivations = [filterCalendarRange, gridRowItems, buildDailyAgenda].map((derive) => vi.mocked(derive));
    derivations.forEach((derive) => derive.mockClear());

    renderPage("/app/calendar", client);
    expect(await screen.findByRole("button", { name: "Roof inspection" }, SLOW)).toBeInTheDocument();
    await waitFor(() => expect(client.isFetching()).toBe(0));
    expect(within(screen.getByRole("region", { name: "Daily Agenda" })).getByText("Lead Follow-Up")).toBeInTheDocument();
    expect(derivations.map((derive) => derive.mock.calls.length)).toEqual([0, 0, 0]);
  });

  it("moves between views and dates", async () => {
    setup();
    const { user } = renderPage();
    await screen.findByRole("heading", { name: "March 2026" }, SLOW);
    await user.click(screen.getByRole("button", { name: "Next" }));
    expect(screen.getByRole("heading", { name: "April 2026" })).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "week" }));
    expect(screen.getByRole("heading", { name: "Apr 5, 2026 - Apr 11, 2026" })).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Today" }));
    expect(screen.getByRole("heading", { name: "Mar 8, 2026 - Mar 14, 2026" })).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "View agenda for Mar 12, 2026" }));
    await user.click(screen.getByRole("button", { name: "day" }));
    expect(screen.getByRole("heading", { level: 2, name: "Mar 12, 2026" })).toBeInTheDocument();
    expect(screen.getByText("Thursday")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Previous" }));
    expect(await screen.findByRole("heading", { level: 2, name: "Mar 11, 2026" }, SLOW)).toBeInTheDocument();
    expect(ranges).toContain("?start=2026-03-11&end=2026-03-11");
  });

  it("keeps the filters per account and prunes workspaces the user no longer has", async () => {
    setup();
    localStorage.setItem(
      "project-velmora-calendar-preferences:ann%40example.test",
      JSON.stringify({ view: "month", workspaces: ["business:20", "business:99"], projects: null }),
    );
    const { user, unmount } = renderPage();
    expect(await screen.findByRole("button", { name: "Deck meeting" }, SLOW)).toBeInTheDocument();
    await waitFor(() =>
      expect(JSON.parse(localStorage.getItem("project-velmora-calendar-preferences:ann%40example.test")!)).toEqual({
        view: "month",
        workspaces: ["business:20"],
        projects: null,
      }),
    );
    await user.click(screen.getByRole("button", { name: "Workspace: Canyon Remodeling" }));
    const choices = screen.getByRole("group", { name: "Workspace choices" });
    await user.click(within(choices).getByRole("button", { name: "Select All" }));
    expect(screen.getByRole("button", { name: "Workspace: All Workspaces" })).toBeInTheDocument();
    expect(await screen.findByRole("button", { name: "Dentist" }, SLOW)).toBeInTheDocument();
    await user.keyboard("{Escape}");
    await user.click(screen.getByRole("button", { name: "Projects: All Projects" }));
    const projectChoices = screen.getByRole("group", { name: "Projects choices" });
    expect(within(projectChoices).queryByText("Old barn")).toBeNull();
    await user.click(within(projectChoices).getByRole("checkbox", { name: "Kitchen" }));
    expect(screen.getByRole("button", { name: "Projects: Deck" })).toBeInTheDocument();
    unmount();
    expect(JSON.parse(localStorage.getItem("project-velmora-calendar-preferences:ann%40example.test")!)).toEqual({
      view: "month",
      workspaces: null,
      projects: ["8"],
    });

    email = "bob@example.test";
    renderPage();
    expect(await screen.findByRole("button", { name: "Workspace: Summit Roofing" }, SLOW)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Projects: All Projects" })).toBeInTheDocument();
  });

  it("opens a task chip and a lead chip at their pages", async () => {
    setup();
    const { user, unmount } = renderPage();
    const bar = (await screen.findAllByRole("button", { name: "Open project task Kitchen: Framing" }, SLOW))[0];
    expect(bar.closest("[data-calendar-task-id]")).toHaveAttribute("data-calendar-task-start", "2026-03-09");
    await user.click(bar);
    expect(screen.getByTestId("where")).toHaveTextContent("/app/projects?projectId=7&taskId=100");
    unmount();
    renderPage();
    const agenda = await screen.findByRole("region", { name: "Daily Agenda" }, SLOW);
    await user.click(await within(agenda).findByRole("button", { name: /Call Mrs Gray/ }, SLOW));
    expect(screen.getByTestId("where")).toHaveTextContent("/app/leads?leadId=50");
  });

  it("follows a reminder link to its day, or tells that it is not this account's", async () => {
    const { requests } = setup({
      "GET /calendar/reminders/open/r-1": () => json(200, { reminder_id: "r-1", date: "2026-05-20", event_id: null }),
      "GET /calendar/reminders/open/r-2": () => json(404, { detail: "Not found." }),
    });
    const { unmount } = renderPage("/app/calendar?reminderId=r-1");
    expect(await screen.findByRole("heading", { level: 2, name: "May 20, 2026" }, SLOW)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "day" })).toHaveAttribute("aria-pressed", "true");
    expect(requests.some((request) => request.key === "GET /calendar/reminders/open/r-1")).toBe(true);
    unmount();
    // The day view the reminder switched to is remembered for this account.
    expect(localStorage.getItem("project-velmora-calendar-preferences:ann%40example.test")).toContain('"view":"day"');
    localStorage.clear();
    renderPage("/app/calendar?reminderId=r-2");
    expect(await screen.findByRole("alert", {}, SLOW)).toHaveTextContent(
      "This calendar reminder is not available for the signed-in account.",
    );
    expect(screen.getByRole("heading", { name: "March 2026" })).toBeInTheDocument();
  });

  it("opens an event's reminder in the editor column", async () => {
    setup({
      "GET /calendar/reminders/open/r-3": () => json(200, { reminder_id: "r-3", date: "2026-03-10", event_id: 1 }),
      "GET /calendar/events/1": () => json(200, makeEvent({ id: 1, title: "Roof inspection" })),
    });
    renderPage("/app/calendar?reminderId=r-3");
    expect(await screen.findByRole("heading", { name: "Edit Event" }, SLOW)).toBeInTheDocument();
    expect(screen.getByRole("textbox", { name: "Title" })).toHaveValue("Roof inspection");
  });

  it("tells when the account cannot be read", async () => {
    setup({ "GET /auth/me": () => json(500, { detail: "down" }) });
    renderPage();
    expect(await screen.findByRole("alert", {}, SLOW)).toHaveTextContent("Unable to load Calendar. Please refresh.");
  });
});
