// @vitest-environment node
import type { MasterTimesheet, PersonTotals } from "../api/masterTimesheetApi";
import { allClasses, hoursCell, moneyCell, monthClasses, ratesMissing, reportPeople, stepPeriod } from "./masterReport";

const total = (fields: Partial<MasterTimesheet["total"]> = {}) => ({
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
  seconds: 3600,
  payroll_cents: 2000,
  open_shifts: 0,
  class_totals: [],
  ...fields,
});
const report = (fields: Partial<MasterTimesheet> = {}): MasterTimesheet => ({
  end: "2026-12-13",
  basis: "",
  people: [],
  classes: [],
  total: total(),
  ...fields,
});
const klass = (id: number, code: string, seconds = 3600) => ({ id, name: `${code} — Work ${id}`, seconds, comp_cents: 100 });

describe("stepPeriod", () => {
  it.each([
    ["2026-12-09", "week", -1, "2026-11-30"],
    ["2026-12-09", "week", 1, "2026-12-14"],
    ["2026-12-14", "week", 1, "2026-12-21"], // from a Monday
    ["2026-12-29", "week", 1, "2027-01-04"], // over the year end
    ["2027-01-01", "week", -1, "2026-12-21"], // a Friday back to the Monday of the week before
    ["2026-03-31", "month", -1, "2026-02-01"], // month start minus a month, not 28 February
    ["2026-01-31", "month", 1, "2026-02-01"],
    ["2026-12-15", "month", 1, "2027-01-01"],
    ["2027-01-10", "month", -1, "2026-12-01"],
    ["2028-02-29", "month", 1, "2028-03-01"],
  ] as const)("%s by %s %i gives %s", (date, kind, direction, expected) => {
    expect(stepPeriod(date, kind, direction)).toBe(expected);
  });
});

describe("report rows", () => {
  it("unites the people of both periods, the month's record winning, by name then id", () => {
    const week = report({ people: [person(3, "Zoe"), person(9, "ana", { seconds: 1 }), person(4, "Ben")] });
    const month = report({ people: [person(9, "Ana", { seconds: 99 }), person(2, "Ben"), person(5, "Émile")] });
    const people = reportPeople(week, month);
    expect(people.map((entry) => [entry.id, entry.name])).toEqual([
      [9, "Ana"],
      [2, "Ben"],
      [4, "Ben"],
      [5, "Émile"],
      [3, "Zoe"],
    ]);
    expect(people[0].seconds).toBe(99);
    expect(reportPeople(undefined, month).map((entry) => entry.id)).toEqual([9, 2, 5]);
    expect(reportPeople()).toEqual([]);
  });

  it("orders class codes with numeric collation and keeps week-only classes out of the month's totals", () => {
    const week = report({ classes: [klass(7, "12"), klass(8, "0042", 0), klass(1, "10", 60)] });
    const month = report({ classes: [klass(1, "10", 7200), klass(2, "9A"), klass(3, "8"), klass(4, "5551", 0), klass(6, "8")] });
    expect(monthClasses(month).map((entry) => entry.name.split(" ")[0])).toEqual(["8", "8", "9A", "10"]);
    expect(monthClasses(month).map((entry) => entry.id)).toEqual([3, 6, 2, 1]);
    const all = allClasses(week, month);
    expect(all.map((entry) => entry.id)).toEqual([3, 6, 2, 1, 7]);
    expect(all.find((entry) => entry.id === 1)?.seconds).toBe(7200);
    expect(allClasses(week).map((entry) => entry.id)).toEqual([1, 7]);
  });
});

describe("cells", () => {
  const loaded = report();
  it.each([
    ["not loaded", undefined, 3600, "—"],
    ["missing from the answer", loaded, undefined, "0.00"],
    ["zero", loaded, 0, "0.00"],
    ["an hour and a half", loaded, 5400, "1.50"],
    ["half a hundredth rounds up", loaded, 18, "0.01"],
    ["a large week", loaded, 200 * 3600 + 1799, "200.50"],
  ])("hours: %s", (_, answer, seconds, text) => {
    expect(hoursCell(answer, seconds)).toBe(text);
  });

  it.each([
    ["not loaded", undefined, 100, "—"],
    ["null", loaded, null, "Rate Needed"],
    ["missing from the answer", loaded, undefined, "$0.00"],
    ["zero", loaded, 0, "$0.00"],
    ["large", loaded, 123456789012, "$1,234,567,890.12"],
  ])("money: %s", (_, answer, cents, text) => {
    expect(moneyCell(answer, cents)).toBe(text);
  });

  it("formats hours from seconds", () => {
    expect([0, 36, 3599, 3600, 90_000].map((seconds) => hoursCell(loaded, seconds))).toEqual([
      "0.00",
      "0.01",
      "1.00",
      "1.00",
      "25.00",
    ]);
  });
});

describe("ratesMissing", () => {
  it.each([
    ["nothing loaded", undefined, undefined, false],
    ["everything priced", report(), report(), false],
    ["pay missing in the week", report({ total: total({ missing_pay_seconds: 1 }) }), undefined, true],
    ["premium missing in the month", report(), report({ total: total({ missing_comp_seconds: 60 }) }), true],
    ["null figures without missing seconds", report({ total: total({ payroll_cents: null }) }), report(), false],
  ])("%s", (_, week, month, expected) => {
    expect(ratesMissing(week, month)).toBe(expected);
  });
});
