import { fireEvent, screen, within } from "@testing-library/react";
import { installFakeShell } from "@/lib/desktop/testing";
import { useAuthStore } from "@/lib/tokenStore";
import { json } from "@/test/fakeApi";
import { monthStartOf, stepPeriod } from "../lib/masterReport";
import { mondayOfWeek, workDateInZone } from "../lib/timesheetDates";
import {
  BASIS,
  EMPTY,
  bodies,
  masterReads,
  read,
  renderView,
  requests,
  routes,
  rowTexts,
  serve,
  table,
  WEEK,
  ZONE,
} from "../testing/masterTimesheetFixtures";

vi.stubEnv("TZ", "America/Denver");

const TODAY = workDateInZone(new Date(), ZONE);

beforeEach(() => useAuthStore.setState({ token: "token-master" }));
afterEach(() => vi.unstubAllGlobals());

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
  async function chooseEmployee(user: ReturnType<typeof renderView>, panel: HTMLElement, name: string) {
    await user.click(within(panel).getByRole("combobox", { name: "Employee" }));
    await user.click(within(within(panel).getByRole("listbox", { name: "Employee" })).getByRole("option", { name }));
  }

  async function openRates() {
    const user = renderView();
    await screen.findByText(/^Pay is hours/);
    expect(requests.filter((request) => !request.startsWith("GET /timekeeping/master"))).toEqual([]);
    expect(document.getElementById("timesheet-rates")).not.toBeVisible();
    await user.click(screen.getByRole("button", { name: "Rates" }));
    const panel = screen.getByRole("region", { name: "Pay & Workers’ Comp Rates" });
    await user.click(await within(panel).findByText("Rate History"));
    await within(panel).findByText("Ana Ruiz · $22.5 / Hour · From 2026-01-01");
    return { user, panel };
  }

  it("reads only once opened, offers paid users and every class code, and checks amounts by rate type", async () => {
    serve();
    const { user, panel } = await openRates();
    expect(requests).toContain("GET /timekeeping/class-codes?business_id=2&include_inactive=true");
    expect(requests).toContain("GET /timekeeping/rates?business_id=2");
    const subject = within(panel).getByRole("combobox", { name: "Employee" });
    expect(subject).toHaveTextContent("Select Employee");
    expect(subject).toHaveAttribute("aria-required", "true");
    await user.click(subject);
    expect(
      within(within(panel).getByRole("listbox", { name: "Employee" }))
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Select Employee", "Ana Ruiz"]);
    await user.keyboard("{Escape}");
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
    await chooseEmployee(user, panel, "Ana Ruiz");
    await user.type(within(panel).getByRole("spinbutton", { name: "Hourly Pay ($)" }), "30.50");
    const date = within(panel).getByLabelText("Effective Date");
    fireEvent.change(date, { target: { value: "2026-11-02" } });
    await user.click(within(panel).getByRole("button", { name: "Save Rate" }));
    expect(await within(panel).findByRole("alert")).toHaveTextContent("Amount: use no more than 2 decimal places.");
    expect(bodies).toEqual([{ user_id: 7, effective_on: "2026-11-02", amount: "30.50" }]);
    expect(within(panel).getByRole("combobox", { name: "Employee" })).toHaveTextContent("Ana Ruiz");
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
    expect(within(panel).getByRole("combobox", { name: "Employee" })).toHaveTextContent("Ana Ruiz");
    expect(date).toHaveValue("2026-11-02");
  });
});
