// @vitest-environment node
import { hoursPerWorkdayOf, workdayAllocations, type AllocatedTask } from "./workdayAllocations";

const WEEKDAYS = [1, 2, 3, 4, 5];
// 2026-12-04 is a Friday, 2026-12-05 a Saturday.
const task = (fields: Partial<AllocatedTask>): AllocatedTask => ({
  estimated_hours: 20,
  scheduled_start: "2026-12-04",
  manual_start: null,
  scheduled_workday_allocations: null,
  ...fields,
});
const split = (allocations: Array<{ date: string; hours: unknown }>) => allocations.map(({ date, hours }) => `${date} ${hours}`);

// Far east and far west of UTC: the split must not move with the device's zone.
afterAll(() => {
  vi.unstubAllEnvs();
});

describe.each(["Pacific/Kiritimati", "Pacific/Pago_Pago"])("work-day split with the device in %s", (zone) => {
  beforeEach(() => {
    vi.stubEnv("TZ", zone);
  });

  it("runs with that zone in effect", () => {
    expect(new Date(2026, 0, 1).getTimezoneOffset()).toBe(zone === "Pacific/Kiritimati" ? -840 : 660);
  });

  it.each([
    ["a Friday start goes on after the weekend", task({}), 8, ["2026-12-04 8", "2026-12-07 8", "2026-12-08 4"]],
    [
      "a manual start on a Saturday keeps the Saturday",
      task({ scheduled_start: "2026-12-05", manual_start: "2026-12-05" }),
      8,
      ["2026-12-05 8", "2026-12-07 8", "2026-12-08 4"],
    ],
    [
      "a Saturday start that is no manual start moves to Monday",
      task({ scheduled_start: "2026-12-05" }),
      8,
      ["2026-12-07 8", "2026-12-08 8", "2026-12-09 4"],
    ],
    ["decimal text hours", task({ estimated_hours: "9.5" }), 8, ["2026-12-04 8", "2026-12-07 1.5"]],
    ["hours per workday 0 splits by 8", task({ estimated_hours: 10 }), 0, ["2026-12-04 8", "2026-12-07 2"]],
    ["hours per workday above 24 splits by 8", task({ estimated_hours: 10 }), 25, ["2026-12-04 8", "2026-12-07 2"]],
    ["missing hours per workday splits by 8", task({ estimated_hours: 10 }), undefined, ["2026-12-04 8", "2026-12-07 2"]],
    ["a month and year end", task({ scheduled_start: "2026-12-31", estimated_hours: 16 }), 8, ["2026-12-31 8", "2027-01-01 8"]],
  ])("%s", (_name, entry, perDay, expected) => {
    expect(split(workdayAllocations(entry, WEEKDAYS, perDay))).toEqual(expected);
  });

  it.each([
    ["no estimate", task({ estimated_hours: null })],
    ["a zero estimate", task({ estimated_hours: 0 })],
    ["a negative estimate", task({ estimated_hours: -4 })],
    ["no scheduled start", task({ scheduled_start: null })],
    // Stored beyond what a task may hold: the split would never end (8 hours off 1e17 leave 1e17).
    ["an estimate of 1e9 hours", task({ estimated_hours: 1e9 })],
    ["an estimate of 1e308 hours", task({ estimated_hours: "1e308" })],
  ])("gives no allocations for %s", (_name, entry) => {
    expect(workdayAllocations(entry, WEEKDAYS, 8)).toEqual([]);
  });

  it("uses the service's split unchanged, even against the estimate", () => {
    const sent = [{ date: "2026-12-09", hours: 3 }];
    expect(workdayAllocations(task({ scheduled_workday_allocations: sent }), WEEKDAYS, 8)).toBe(sent);
  });

  it("splits the largest estimate a task may hold over the smallest day in a bounded number of days", () => {
    const days = workdayAllocations(task({ estimated_hours: 10_000 }), WEEKDAYS, 0.0001);
    expect(days).toHaveLength(1_250);
    expect(workdayAllocations(task({ estimated_hours: 10_000 }), WEEKDAYS, 0.25)).toHaveLength(40_000);
  });

  it("falls back to Monday to Friday for unreadable work days", () => {
    expect(split(workdayAllocations(task({ estimated_hours: 16 }), [9], 8))).toEqual(["2026-12-04 8", "2026-12-07 8"]);
  });

  it.each([
    ["a scheduled start", { scheduled_start: "2026-02-30" }],
    ["a manual start", { scheduled_start: "2026-02-30", manual_start: "2026-02-30" }],
  ])("refuses %s it cannot read", (_label, dates) => {
    expect(() => workdayAllocations(task(dates), WEEKDAYS, 8)).toThrow("Invalid task date.");
  });
});

it.each([
  [7.5, 7.5],
  [24, 24],
  [0.25, 0.25],
  [0.0001, 8],
  [-1, 8],
  [Number.NaN, 8],
  ["6", 8],
])("hours per workday %s reads as %s", (value, expected) => {
  expect(hoursPerWorkdayOf(value)).toBe(expected);
});
