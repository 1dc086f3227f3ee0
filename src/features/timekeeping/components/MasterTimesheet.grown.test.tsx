import { act, screen } from "@testing-library/react";
import { useAuthStore } from "@/lib/tokenStore";
import { json } from "@/test/fakeApi";
import type { MasterTimesheet as Report } from "../api/masterTimesheetApi";
import { MONTH, person, renderView, rowTexts, serve, WEEK } from "../testing/masterTimesheetFixtures";

vi.stubEnv("TZ", "America/Denver");

beforeEach(() => useAuthStore.setState({ token: "token-master" }));
afterEach(() => vi.unstubAllGlobals());

describe("MasterTimesheet", () => {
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
});
