import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import { addDays } from "@/lib/dates";
import type { TimeEntry } from "@/records/timekeeping";
import { mondayOfWeek, workDateInZone } from "./lib/timesheetDates";
import { TimesheetsPage } from "./TimesheetsPage";

vi.stubEnv("TZ", "America/Denver");

const ZONE = "America/Denver";
const MONDAY = mondayOfWeek(workDateInZone(new Date(), ZONE));
const business = (id: number, name: string, timezone: string) => ({
  id,
  name,
  icon: "",
  color: "#000000",
  logo_url: null,
  timezone,
  work_days: [1],
  hours_per_workday: 8,
  is_personal: false,
  workers_comp_tracking_enabled: id === 2,
});
const BUSINESSES = {
  businesses: [business(2, "Summit Roofing Co.", ZONE), business(3, "Canyon Remodeling", "America/Phoenix")],
  active_business_id: 2,
  primary_business_id: 2,
};
const person = (id: string, number: number | null, name: string, role: "admin" | "member", fields: object = {}) => ({
  id,
  tenant_user_id: number,
  email: `${name.split(" ")[0].toLowerCase()}@example.test`,
  full_name: name,
  role,
  is_owner: false,
  is_foreman: false,
  is_active: true,
  is_current_user: false,
  ...fields,
});
const USERS = [
  person("usr_admin", 2, "Avery Admin", "admin"),
  person("sso|crew 01/ana", 7, "Ana Ruiz", "member"),
  person("sso|crew 15/omar", null, "Omar Moreau", "member"),
  person("usr_former", 9, "Ira Inactive", "member", { is_active: false }),
];

let nextId = 100;
function shift(userId: number, day: number, fields: Partial<TimeEntry> = {}): TimeEntry {
  const date = addDays(MONDAY, day);
  return {
    id: nextId++,
    user_id: userId,
    business_id: 2,
    project: "Maple Street Kitchen",
    employee: "Ana Ruiz",
    work_date: date,
    clock_in_at: `${date}T14:00:00.000Z`,
    clock_out_at: `${date}T22:30:00.000Z`,
    duration_seconds: 8.5 * 3600,
    timezone: ZONE,
    class_code_id: 1,
    class_code: "5551",
    class_description: "Roofing",
    class_code_tracking_enabled: true,
    notes: null,
    version: 1,
    exception: false,
    punches: [
      { kind: "in", result: "inside", location_error: null },
      { kind: "out", result: "outside", location_error: null },
    ],
    corrections: [],
    ...fields,
  };
}

let routes: Record<string, Handler>;
let posts: Array<{ key: string; body: unknown }>;

function serve(me: object, company: TimeEntry[], mine: TimeEntry[] = []) {
  posts = [];
  routes = {
    "GET /auth/me": () =>
      json(200, {
        id: 1,
        email: "me@example.test",
        full_name: "Me",
        must_change_password: false,
        legal_acceptance_required: false,
        ...me,
      }),
    "GET /businesses": () => json(200, BUSINESSES),
    "GET /auth/users": () => json(200, USERS),
    "GET /timekeeping/timesheets": () => json(200, company),
    "GET /timekeeping/mine": () => json(200, mine),
    "GET /timekeeping/class-codes": () =>
      json(200, [
        { id: 1, business_id: 2, code: "5551", description: "Roofing", is_active: true },
        { id: 3, business_id: 2, code: "8810", description: "Clerical", is_active: true },
      ]),
    "POST /timekeeping/entries/:id/corrections": () => json(200, {}),
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const key = routeKey(input, init).replace(/\/entries\/\d+\//, "/entries/:id/");
      if (init.method === "POST") posts.push({ key, body: JSON.parse(String(init.body)) });
      return routes[key] ? routes[key](init) : json(404, { detail: "Not found" });
    }),
  );
}

beforeEach(() => useAuthStore.setState({ token: "token-sheets" }));
afterEach(() => vi.unstubAllGlobals());

function renderPage() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <TimesheetsPage />
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

const rows = () =>
  within(screen.getByRole("table", { name: "Weekly time entries" }))
    .getAllByRole("row")
    .slice(1);

describe("TimesheetsPage", () => {
  it("shows a member their own week of the business in use, with totals and shift details, and no switch", async () => {
    const open = shift(7, 2, { clock_out_at: null, duration_seconds: null, exception: true, notes: "Line one\nLine two" });
    serve({ role: "member", is_owner: false }, [], [shift(7, 0), open, shift(7, 1, { business_id: 3 }), shift(7, -3)]);
    const user = renderPage();
    await screen.findByRole("heading", { name: new RegExp("^My Timesheet — ") });
    await screen.findAllByRole("button", { name: "View shift at Maple Street Kitchen" });
    expect(screen.queryByRole("group", { name: "Timesheet View" })).toBeNull();
    expect(rows()).toHaveLength(2);
    expect(within(rows()[1]).getByText("Clocked in")).toBeInTheDocument();
    expect(within(rows()[1]).getByText("—")).toBeInTheDocument();
    expect(within(rows()[1]).getByText("Needs review")).toBeInTheDocument();
    expect(screen.getByText("Weekly total").parentElement).toHaveTextContent("8.50 hours");
    expect(screen.getByText("Your open shift will count toward the total when you clock out.")).toBeInTheDocument();
    expect(
      within(screen.getByRole("list", { name: "Hours by class code" })).getByText("5551 — Roofing 8.50 h"),
    ).toBeInTheDocument();
    await user.click(within(rows()[0]).getByRole("button", { name: "View shift at Maple Street Kitchen" }));
    expect(screen.getByText("Clock out: Outside job site")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Correct punch" })).toBeNull();
    expect(screen.getByText(`${ZONE} · Overnight shifts are listed on the day they started.`)).toBeInTheDocument();
  });

  it("goes back to this week when the business changes", async () => {
    serve({ role: "member", is_owner: false }, [], [shift(7, 0), shift(7, 1, { business_id: 3, timezone: "America/Phoenix" })]);
    const user = renderPage();
    const heading = await screen.findByRole("heading", { name: /^My Timesheet — / });
    const thisWeek = heading.textContent;
    await user.click(screen.getByRole("button", { name: "Previous week" }));
    expect(screen.getByRole("heading", { name: /^My Timesheet — / }).textContent).not.toBe(thisWeek);
    await user.selectOptions(screen.getByRole("combobox", { name: "Workspace" }), "Canyon Remodeling");
    expect(screen.getByRole("heading", { name: /^My Timesheet — / }).textContent).toBe(thisWeek);
    expect(await screen.findByText("America/Phoenix · Overnight shifts are listed on the day they started.")).toBeInTheDocument();
    expect(rows()).toHaveLength(1);
  });

  it("starts an administrator on My Timesheet and opens the first member's week in Daily Timesheets", async () => {
    serve({ role: "admin", is_owner: false }, [shift(7, 0), shift(2, 1, { employee: "Avery Admin" })]);
    const user = renderPage();
    const views = await screen.findByRole("group", { name: "Timesheet View" });
    expect(
      within(views)
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual(["Daily Timesheets", "My Timesheet"]);
    expect(within(views).getByRole("button", { name: "My Timesheet" })).toHaveAttribute("aria-pressed", "true");
    await user.click(within(views).getByRole("button", { name: "Daily Timesheets" }));
    await screen.findByRole("heading", { name: /^Daily Timesheet — / });
    const employee = screen.getByRole("combobox", { name: "Employee" });
    expect(employee).toHaveTextContent("Ana Ruiz · ana@example.test");
    await screen.findByRole("button", { name: "View shift at Maple Street Kitchen" });
    expect(rows()).toHaveLength(1);
    await user.click(employee);
    expect(
      within(screen.getByRole("listbox", { name: "Employee" }))
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual([
      "Avery Admin · avery@example.test",
      "Ana Ruiz · ana@example.test",
      "Omar Moreau · omar@example.test",
      "Ira Inactive · ira@example.test (Access removed)",
    ]);
    await user.click(screen.getByRole("option", { name: "Omar Moreau · omar@example.test" }));
    expect(await screen.findByText("No time recorded this week.")).toBeInTheDocument();
    expect(employee).toHaveTextContent("Omar Moreau · omar@example.test");
  });

  it("corrects a punch with only a reason, sending the entry's own times, and closes the form", async () => {
    const entry = shift(7, 0, { version: 4 });
    serve({ role: "admin", is_owner: true }, [entry]);
    const user = renderPage();
    await user.click(await screen.findByRole("button", { name: "Daily Timesheets" }));
    await user.click(await screen.findByRole("button", { name: "View shift at Maple Street Kitchen" }));
    await user.click(screen.getByRole("button", { name: "Correct punch" }));
    const form = screen.getByRole("form", { name: "Correct punch" });
    expect(within(form).getByRole("heading")).toHaveTextContent("Correct Ana Ruiz · Maple Street Kitchen");
    await within(form).findByRole("option", { name: "8810 — Clerical" });
    expect(within(form).getByRole("combobox", { name: "Correction class code" })).toHaveDisplayValue(
      "5551 — Roofing (keep recorded classification)",
    );
    await user.type(within(form).getByRole("textbox", { name: "Required correction reason" }), "Checked with the foreman");
    await user.click(within(form).getByRole("button", { name: "Save correction" }));
    await vi.waitFor(() => expect(screen.queryByRole("form", { name: "Correct punch" })).toBeNull());
    expect(posts).toEqual([
      {
        key: "POST /timekeeping/entries/:id/corrections",
        body: {
          version: 4,
          clock_in_at: entry.clock_in_at,
          clock_out_at: entry.clock_out_at,
          notes: null,
          reason: "Checked with the foreman",
        },
      },
    ]);
  });

  it("draws only a window of a grown workspace's employees, and a choice by keys or click closes the open correction", async () => {
    const crowd = Array.from({ length: 3000 }, (_, index) =>
      person(`crew-${index}`, 1000 + index, `Crew${String(index).padStart(4, "0")} Member`, "member"),
    );
    serve({ role: "admin", is_owner: true }, [shift(1000, 0, { employee: "Crew0000 Member" })]);
    routes["GET /auth/users"] = () => json(200, crowd);
    const user = renderPage();
    await user.click(await screen.findByRole("button", { name: "Daily Timesheets" }));
    await user.click(await screen.findByRole("button", { name: "View shift at Maple Street Kitchen" }));
    await user.click(screen.getByRole("button", { name: "Correct punch" }));
    expect(screen.getByRole("form", { name: "Correct punch" })).toBeInTheDocument();
    const elements = () => document.body.querySelectorAll("*").length;
    const closed = elements();
    expect(closed).toBeLessThan(800);

    const employee = screen.getByRole("combobox", { name: "Employee" });
    await user.click(employee);
    const list = screen.getByRole("listbox", { name: "Employee" });
    expect(within(list).getAllByRole("option").length).toBeLessThan(60);
    expect(elements() - closed).toBeLessThan(150);
    expect(within(list).getByRole("option", { name: "Crew0000 Member · crew0000@example.test", selected: true })).toHaveAttribute(
      "aria-setsize",
      "3000",
    );

    await user.keyboard("{End}{Enter}");
    expect(employee).toHaveTextContent("Crew2999 Member · crew2999@example.test");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(screen.queryByRole("form", { name: "Correct punch" })).toBeNull();
    expect(await screen.findByText("No time recorded this week.")).toBeInTheDocument();

    await user.click(employee);
    await user.click(screen.getByRole("option", { name: "Crew0000 Member · crew0000@example.test" }));
    await screen.findByRole("button", { name: "View shift at Maple Street Kitchen" });
  });

  it("keeps every typed field when the service refuses a correction", async () => {
    serve({ role: "admin", is_owner: false }, [shift(7, 0)]);
    routes["POST /timekeeping/entries/:id/corrections"] = () =>
      json(409, { detail: "This shift was changed since you opened it. Reload it and try again." });
    const user = renderPage();
    await user.click(await screen.findByRole("button", { name: "Daily Timesheets" }));
    await user.click(await screen.findByRole("button", { name: "View shift at Maple Street Kitchen" }));
    await user.click(screen.getByRole("button", { name: "Correct punch" }));
    const form = screen.getByRole("form", { name: "Correct punch" });
    const notes = within(form).getByRole("textbox", { name: "Notes" });
    await user.type(notes, "Left at three");
    await user.type(within(form).getByRole("textbox", { name: "Required correction reason" }), "Forgot to clock out");
    await user.click(within(form).getByRole("button", { name: "Save correction" }));
    expect(await within(form).findByRole("alert")).toHaveTextContent(
      "This shift was changed since you opened it. Reload it and try again.",
    );
    expect(notes).toHaveValue("Left at three");
    expect(within(form).getByRole("textbox", { name: "Required correction reason" })).toHaveValue("Forgot to clock out");
  });

  it("opens the owner on the master view, and shows read failures in their own words", async () => {
    serve({ role: "admin", is_owner: true }, []);
    routes["GET /auth/users"] = () => json(500, { detail: "Down" });
    const user = renderPage();
    const views = await screen.findByRole("group", { name: "Timesheet View" });
    expect(within(views).getByRole("button", { name: "Master Timesheet" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("region", { name: "Master Timesheet" })).toBeInTheDocument();
    await user.click(within(views).getByRole("button", { name: "Daily Timesheets" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Unable to load daily timesheets. Please refresh.");
    expect(screen.getByText("No employees yet.")).toBeInTheDocument();
  });
});
