// The master timesheet over a faked service: two reports (a week and a month)
// of a small crew, the users, class codes and rates the page reads, and what
// the tests read back of the requests and the drawn tables.
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import type { MasterTimesheet as Report, PersonTotals } from "../api/masterTimesheetApi";
import { MasterTimesheet } from "../components/MasterTimesheet";

export const ZONE = "America/Denver";
export const BASIS = "Pay is hours × base pay.";
const total = (fields: Partial<Report["total"]> = {}) => ({
  seconds: 0,
  payroll_cents: 0,
  comp_cents: 0,
  missing_pay_seconds: 0,
  missing_comp_seconds: 0,
  ...fields,
});
export const person = (id: number, name: string, fields: Partial<PersonTotals> = {}): PersonTotals => ({
  id,
  name,
  seconds: 0,
  payroll_cents: 0,
  open_shifts: 0,
  class_totals: [],
  ...fields,
});

export const WEEK: Report = {
  end: "2026-12-13",
  basis: "Week basis.",
  people: [
    person(7, "Ana Ruiz", {
      seconds: 9000,
      payroll_cents: 5000,
      open_shifts: 2,
      class_totals: [{ id: 1, seconds: 9000, comp_cents: 912 }],
    }),
    person(8, "Ben Okafor", { seconds: 3600, payroll_cents: null, class_totals: [{ id: 3, seconds: 3600, comp_cents: null }] }),
  ],
  classes: [
    { id: 1, name: "5551 — Roofing", seconds: 9000, comp_cents: 912 },
    { id: 3, name: "10 — Week-only work", seconds: 3600, comp_cents: null },
  ],
  total: total({ seconds: 12600, payroll_cents: null, comp_cents: null, missing_pay_seconds: 3600, missing_comp_seconds: 3600 }),
};
export const MONTH: Report = {
  end: "2026-12-31",
  basis: BASIS,
  people: [
    person(7, "Ana Ruiz", {
      seconds: 36000,
      payroll_cents: 20000,
      open_shifts: 1,
      class_totals: [
        { id: 1, seconds: 28800, comp_cents: 3648 },
        { id: 2, seconds: 7200, comp_cents: 0 },
      ],
    }),
  ],
  classes: [
    { id: 1, name: "5551 — Roofing", seconds: 28800, comp_cents: 3648 },
    { id: 2, name: "8 — Clerical", seconds: 7200, comp_cents: 0 },
  ],
  total: total({ seconds: 36000, payroll_cents: 20000, comp_cents: 3648 }),
};
export const EMPTY: Report = { end: "2026-12-13", basis: BASIS, people: [], classes: [], total: total() };

export let routes: Record<string, Handler>;
export let requests: string[];
export let bodies: unknown[];

export function serve(week: Handler = () => json(200, WEEK), month: Handler = () => json(200, MONTH)) {
  requests = [];
  bodies = [];
  routes = {
    "GET /timekeeping/master week": week,
    "GET /timekeeping/master month": month,
    "GET /auth/users": () =>
      json(200, [
        {
          id: "usr_ana",
          tenant_user_id: 7,
          full_name: "Ana Ruiz",
          email: "ana@example.test",
          role: "member",
          is_owner: false,
          is_foreman: false,
          is_active: true,
          is_current_user: false,
        },
        {
          id: "sso|invited",
          tenant_user_id: null,
          full_name: "Omar Moreau",
          email: "omar@example.test",
          role: "member",
          is_owner: false,
          is_foreman: false,
          is_active: true,
          is_current_user: false,
        },
      ]),
    "GET /timekeeping/class-codes": () =>
      json(200, [
        { id: 1, business_id: 2, code: "5551", description: "Roofing", is_active: true },
        { id: 4, business_id: 2, code: "5403", description: "Retired work", is_active: false },
      ]),
    "GET /timekeeping/rates": () =>
      json(200, [{ id: 1, user_id: 7, class_code_id: null, amount: "22.5", effective_on: "2026-01-01" }]),
    "POST /timekeeping/rates": () => json(201, {}),
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const url = new URL(String(input));
      requests.push(`${init.method ?? "GET"} ${url.pathname.replace(/^\/api\/v1/, "")}${url.search}`);
      if (init.body) bodies.push(JSON.parse(String(init.body)));
      const key = `${routeKey(input, init)}${url.pathname.endsWith("/master") ? ` ${url.searchParams.get("period")}` : ""}`;
      return routes[key] ? routes[key](init) : json(404, { detail: "Not found" });
    }),
  );
}

export function renderView(timezone = ZONE) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <MasterTimesheet businessId={2} timezone={timezone} businessName="Summit Roofing Co." />
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

export const masterReads = () => requests.filter((request) => request.startsWith("GET /timekeeping/master"));
export const read = (period: string, start: string) => `GET /timekeeping/master?business_id=2&period=${period}&start=${start}`;
export const table = (name: string) => screen.getByRole("table", { name });
export const rowTexts = (name: string) =>
  within(table(name))
    .getAllByRole("row")
    .map((row) => [...row.querySelectorAll("th, td")].map((cell) => cell.textContent));
