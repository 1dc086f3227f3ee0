import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { installFakeShell } from "@/lib/desktop/testing";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import type { MasterTimesheet as Report, PersonTotals } from "../api/masterTimesheetApi";
import { monthStartOf, stepPeriod } from "../lib/masterReport";
import { mondayOfWeek, workDateInZone } from "../lib/timesheetDates";
import { MasterTimesheet } from "./MasterTimesheet";

process.env.TZ = "America/Denver";

const ZONE = "America/Denver";
const TODAY = workDateInZone(new Date(), ZONE);
const BASIS = "Pay is hours × base pay.";
const total = (fields: Partial<Report["total"]> = {}) => ({
  seconds: 0,
  payroll_cents: 0,
  comp_cents: 0,
  missing_pay_seconds: 0,
  missing_comp_seconds: 0,
  ...fields,
});
const person = (id: number, name: string, fields: Partial<PersonTotals> = {}): PersonTotals => ({
  id,
  name,
  seconds: 0,
  payroll_cents: 0,
  open_shifts: 0,
  class_totals: [],
  ...fields,
});

const WEEK: Report = {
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
const MONTH: Report = {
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
const EMPTY: Report = { end: "2026-12-13", basis: BASIS, people: [], classes: [], total: total() };

let routes: Record<string, Handler>;
let requests: string[];
let bodies: unknown[];

function serve(week: Handler = () => json(200, WEEK), month: Handler = () => json(200, MONTH)) {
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

beforeEach(() => useAuthStore.setState({ token: "token-master" }));
afterEach(() => vi.unstubAllGlobals());

function renderView(timezone = ZONE) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <MasterTimesheet businessId={2} timezone={timezone} businessName="Summit Roofing Co." />
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

const masterReads = () => requests.filter((request) => request.startsWith("GET /timekeeping/master"));
const read = (period: string, start: string) => `GET /timekeeping/master?business_id=2&period=${period}&start=${start}`;
const table = (name: string) => screen.getByRole("table", { name });
const rowTexts = (name: string) =>
  within(table(name))
    .getAllByRole("row")
    .map((row) => [...row.querySelectorAll("th, td")].map((cell) => cell.textContent));

describe("MasterTimesheet", () => {
  it("shows the week and the month of today side by side, with totals, the warning and the basis", async () => {
    serve();
    renderView();
    expect(screen.getByRole("status")).toHaveTextContent("Loading timesheet totals…");
    await screen.findByText(BASIS + " Shifts use their recorded work date. Weeks run Monday–Sunday.");
    expect(masterReads()).toEqual([read("week", mondayOfWeek(TODAY)), read("month", monthStartOf(TODAY))]);
    expect(rowTexts("Payroll by employee")).toEqual([
      ["Employee", "Weekly Hours", "Weekly Pay", "Monthly Hours", "Monthly Pay"],
      ["Ana Ruiz", "2.50", "$50.00", "10.00", "$200.00"],
      ["Ben Okafor", "1.00", "Rate Needed", "0.00", "$0.00"],
      ["Company Total", "3.50", "Rate Needed", "10.00", "$200.00"],
    ]);
    expect(rowTexts("Employee WC totals and monthly class-code hours")).toEqual([
      ["Employee / Class Code", "Monthly Hours", "Weekly WC", "Monthly WC"],
      ["Ana Ruiz2 Open"],
      ["8", "2.00", "$0.00", "$0.00"],
      ["10", "0.00", "$0.00", "$0.00"],
      ["5551", "8.00", "$9.12", "$36.48"],
      ["Ben Okafor"],
      ["8", "0.00", "$0.00", "$0.00"],
      ["10", "0.00", "Rate Needed", "$0.00"],
      ["5551", "0.00", "$0.00", "$0.00"],
      ["Company Total", "", "Rate Needed", "$36.48"],
    ]);
    expect(rowTexts("Monthly class-code grand totals across all employees")).toEqual([
      ["Class Code", "Monthly Hours", "Monthly WC"],
      ["8", "2.00", "$0.00"],
      ["5551", "8.00", "$36.48"],
      ["Grand Total", "", "$36.48"],
    ]);
    expect(within(table("Monthly class-code grand totals across all employees")).getByText("5551")).toHaveAttribute(
      "title",
      "5551 — Roofing",
    );
    expect(screen.getByText(/^Add the missing effective-dated rates\./)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Print / Save PDF" })).toBeEnabled();
    expect(document.querySelector(".timesheet-print-report header")).toHaveTextContent("Summit Roofing Co. · Timesheet");
  });

  it("steps by the chosen period kind and reads both reports for every date", async () => {
    serve();
    const user = renderView();
    await screen.findByText(/^Pay is hours/);
    await user.click(screen.getByRole("button", { name: "Next Period" }));
    const nextWeek = stepPeriod(TODAY, "week", 1);
    await vi.waitFor(() => expect(masterReads()).toContain(read("week", nextWeek)));
    expect(masterReads()).toContain(read("month", monthStartOf(nextWeek)));
    await user.selectOptions(screen.getByRole("combobox", { name: "Period" }), "Monthly");
    expect(screen.getByRole("button", { name: "Current Month" })).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Previous Period" }));
    const previousMonth = stepPeriod(nextWeek, "month", -1);
    await vi.waitFor(() => expect(masterReads()).toContain(read("month", previousMonth)));
    expect(masterReads()).toContain(read("week", mondayOfWeek(previousMonth)));
    fireEvent.change(screen.getByLabelText("Select Date"), { target: { value: "2027-01-01" } });
    await vi.waitFor(() =>
      expect(masterReads()).toEqual(expect.arrayContaining([read("week", "2026-12-28"), read("month", "2027-01-01")])),
    );
  });

  it("keeps the month usable when the week fails, blocks printing, and retries the week alone", async () => {
    let weekFails = true;
    serve(() => (weekFails ? json(500, { detail: "Busy" }) : json(200, WEEK)));
    const user = renderView();
    const alert = await screen.findByRole("alert");
    expect(alert).toHaveTextContent("Weekly totals unavailable. Retry Weekly Totals");
    await screen.findByText(/^Pay is hours/);
    expect(rowTexts("Payroll by employee")[1]).toEqual(["Ana Ruiz", "—", "—", "10.00", "$200.00"]);
    const print = screen.getByRole("button", { name: "Print / Save PDF" });
    expect(print).toBeDisabled();
    weekFails = false;
    await user.click(within(alert).getByRole("button", { name: "Retry Weekly Totals" }));
    await vi.waitFor(() => expect(screen.queryByRole("alert")).toBeNull());
    await vi.waitFor(() =>
      expect(rowTexts("Payroll by employee")[1]).toEqual(["Ana Ruiz", "2.50", "$50.00", "10.00", "$200.00"]),
    );
    expect(masterReads().filter((request) => request.includes("period=month"))).toHaveLength(1);
    const printing = vi.fn();
    vi.stubGlobal("print", printing);
    await user.click(print);
    expect(printing).toHaveBeenCalledOnce();
  });

  describe("a business of hundreds of employees", () => {
    // Drawn whole, this many employees take a while in a document without layout: each test gets a minute.
    const GROWN = 120;
    const crew = Array.from({ length: GROWN }, (_, index) =>
      person(1000 + index, `Worker ${String(index).padStart(3, "0")}`, {
        seconds: 3600,
        class_totals: [{ id: 1, seconds: 3600, comp_cents: 100 }],
      }),
    );
    const grown = (report: Report) => () => json(200, { ...report, people: crew });
    const employeeRows = (caption: string) => {
      const shown = [...document.querySelectorAll("table")].find((entry) => entry.caption?.textContent === caption)!;
      return [...shown.querySelectorAll("tr")].filter((row) => /^Worker \d+/.test(row.textContent ?? "")).length;
    };

    beforeEach(() => {
      // Rows stand 37 pixels high (the document here has no layout).
      vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(37);
    });

    it("draws the employee tables near the window only, and every row while the page prints", async () => {
      serve(grown(WEEK), grown(MONTH));
      renderView();
      await screen.findByText(/^Pay is hours/, {}, { timeout: 15_000 });
      await vi.waitFor(() => expect(employeeRows("Payroll by employee")).toBeGreaterThan(5));
      expect(employeeRows("Payroll by employee")).toBeLessThan(60);
      expect(employeeRows("Employee WC totals and monthly class-code hours")).toBeLessThan(60);
      expect(rowTexts("Payroll by employee").at(-1)).toEqual(["Company Total", "3.50", "Rate Needed", "10.00", "$200.00"]);

      act(() => void window.dispatchEvent(new Event("beforeprint")));
      expect(employeeRows("Payroll by employee")).toBe(GROWN);
      expect(employeeRows("Employee WC totals and monthly class-code hours")).toBe(GROWN);
      act(() => void window.dispatchEvent(new Event("afterprint")));
      await vi.waitFor(() => expect(employeeRows("Payroll by employee")).toBeLessThan(60));
    }, 60_000);

    it("prints from its button with every employee drawn", async () => {
      serve(grown(WEEK), grown(MONTH));
      const user = renderView();
      await screen.findByText(/^Pay is hours/, {}, { timeout: 15_000 });
      const print = screen.getByRole("button", { name: "Print / Save PDF" });
      await vi.waitFor(() => expect(print).toBeEnabled());
      const drawnWhenPrinted: number[] = [];
      vi.stubGlobal("print", () => drawnWhenPrinted.push(employeeRows("Payroll by employee")));
      await user.click(print);
      expect(drawnWhenPrinted).toEqual([GROWN]);
    }, 60_000);
  });

  it("prints through the desktop shell's print command, and says so when the shell cannot", async () => {
    serve();
    const user = renderView();
    await screen.findByText(/^Pay is hours/);
    const print = screen.getByRole("button", { name: "Print / Save PDF" });
    await vi.waitFor(() => expect(print).toBeEnabled());
    // Installed once the reports are drawn, so only the print goes through it.
    let fails = true;
    const shell = installFakeShell(() => {
      if (fails) throw "The print request could not be delivered";
      return null;
    });
    try {
      await user.click(print);
      expect(await screen.findByRole("alert")).toHaveTextContent("The print dialog could not be opened.");
      fails = false;
      await user.click(print);
      await vi.waitFor(() => expect(screen.queryByRole("alert")).toBeNull());
      expect(shell.commands()).toEqual(["print_finance_document", "print_finance_document"]);
    } finally {
      delete window.__VELMORA_IPC__;
    }
  });

  it("says so when a period has no one, and reads today in the default zone when the business zone is unknown", async () => {
    serve(
      () => json(200, EMPTY),
      () => json(200, EMPTY),
    );
    renderView("Not/A_Zone");
    await screen.findByText(/^Pay is hours/);
    expect(masterReads()[0]).toBe(read("week", mondayOfWeek(workDateInZone(new Date(), "America/Denver"))));
    expect(within(table("Payroll by employee")).getByText("No employees or time recorded for this period.")).toBeInTheDocument();
    expect(
      within(table("Employee WC totals and monthly class-code hours")).getByText(
        "No employees or time recorded for this period.",
      ),
    ).toBeInTheDocument();
    expect(screen.getByText("No hours recorded this month.")).toBeInTheDocument();
    expect(screen.queryByText(/^Add the missing/)).toBeNull();
  });
});

describe("TimesheetRates", () => {
  async function openRates() {
    const user = renderView();
    await screen.findByText(/^Pay is hours/);
    expect(requests.filter((request) => !request.startsWith("GET /timekeeping/master"))).toEqual([]);
    expect(document.getElementById("timesheet-rates")).not.toBeVisible();
    await user.click(screen.getByRole("button", { name: "Rates" }));
    const panel = screen.getByRole("region", { name: "Pay & Workers’ Comp Rates" });
    await within(panel).findByText("Ana Ruiz · $22.5 / Hour · From 2026-01-01");
    return { user, panel };
  }

  it("reads only once opened, offers paid users and every class code, and checks amounts by rate type", async () => {
    serve();
    const { user, panel } = await openRates();
    expect(requests).toContain("GET /timekeeping/class-codes?business_id=2&include_inactive=true");
    expect(requests).toContain("GET /timekeeping/rates?business_id=2");
    const subject = within(panel).getByRole("combobox", { name: "Employee" });
    expect(
      within(subject)
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Select Employee", "Ana Ruiz"]);
    expect(within(panel).getByRole("button", { name: "Save Rate" })).toBeDisabled();
    const amount = within(panel).getByRole("spinbutton", { name: "Hourly Pay ($)" }) as HTMLInputElement;
    await user.type(amount, "12.345");
    expect(amount.validity.stepMismatch).toBe(true);
    await user.selectOptions(within(panel).getByRole("combobox", { name: "Rate Type" }), "Workers’ Comp Per $100 Payroll");
    const premium = within(panel).getByRole("spinbutton", { name: "Premium Per $100 ($)" }) as HTMLInputElement;
    expect(premium).toHaveValue(null);
    const codes = within(panel).getByRole("combobox", { name: "Class Code" });
    expect(
      within(codes)
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Select Class Code", "5551 — Roofing", "5403 — Retired work"]);
    await user.type(premium, "12.345");
    expect(premium.validity.valid).toBe(true);
    await user.clear(premium);
    await user.type(premium, "100000.0001");
    expect(premium.validity.rangeOverflow).toBe(true);
  });

  it("keeps every field when the service refuses, and re-reads the history and both reports after a save", async () => {
    serve();
    routes["POST /timekeeping/rates"] = () =>
      json(422, {
        detail: [
          {
            loc: ["body", "amount"],
            type: "decimal_max_places",
            msg: "Decimal input should have no more than 2 decimal places",
            ctx: { decimal_places: 2 },
          },
        ],
      });
    const { user, panel } = await openRates();
    await user.selectOptions(within(panel).getByRole("combobox", { name: "Employee" }), "Ana Ruiz");
    await user.type(within(panel).getByRole("spinbutton", { name: "Hourly Pay ($)" }), "30.50");
    const date = within(panel).getByLabelText("Effective Date");
    fireEvent.change(date, { target: { value: "2026-11-02" } });
    await user.click(within(panel).getByRole("button", { name: "Save Rate" }));
    expect(await within(panel).findByRole("alert")).toHaveTextContent("Amount: use no more than 2 decimal places.");
    expect(bodies).toEqual([{ user_id: 7, effective_on: "2026-11-02", amount: "30.50" }]);
    expect(within(panel).getByRole("combobox", { name: "Employee" })).toHaveValue("7");
    expect(within(panel).getByRole("spinbutton", { name: "Hourly Pay ($)" })).toHaveValue(30.5);
    expect(date).toHaveValue("2026-11-02");

    routes["POST /timekeeping/rates"] = () => json(201, {});
    routes["GET /timekeeping/rates"] = () =>
      json(200, [
        { id: 1, user_id: 7, class_code_id: null, amount: "22.5", effective_on: "2026-01-01" },
        { id: 2, user_id: 7, class_code_id: null, amount: "30.50", effective_on: "2026-11-02" },
      ]);
    const readsBefore = masterReads().length;
    await user.click(within(panel).getByRole("button", { name: "Save Rate" }));
    expect(await within(panel).findByRole("status")).toHaveTextContent("Rate Saved");
    await within(panel).findByText("Ana Ruiz · $30.50 / Hour · From 2026-11-02");
    expect(
      within(panel)
        .getAllByRole("listitem")
        .map((item) => item.textContent),
    ).toEqual(["Ana Ruiz · $30.50 / Hour · From 2026-11-02", "Ana Ruiz · $22.5 / Hour · From 2026-01-01"]);
    expect(masterReads().length - readsBefore).toBe(2);
    expect(within(panel).getByRole("spinbutton", { name: "Hourly Pay ($)" })).toHaveValue(null);
    expect(within(panel).getByRole("combobox", { name: "Employee" })).toHaveValue("7");
    expect(date).toHaveValue("2026-11-02");
  });
});
