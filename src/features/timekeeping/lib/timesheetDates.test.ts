// @vitest-environment node
import { addDays } from "@/lib/dates";
import { mondayOfWeek, workDateInZone } from "./timesheetDates";

describe("timesheet dates", () => {
  it.each([
    ["2026-12-14T06:30:00Z", "America/Denver", "2026-12-13"], // still Sunday in Denver
    ["2026-12-14T06:30:00Z", "Europe/Berlin", "2026-12-14"],
    ["2027-01-01T04:59:59Z", "America/New_York", "2026-12-31"],
    ["2027-01-01T05:00:00Z", "America/New_York", "2027-01-01"],
    ["2026-03-08T09:30:00Z", "America/Denver", "2026-03-08"], // just after the spring change
    ["2026-07-02T06:30:00Z", "America/Phoenix", "2026-07-01"],
    ["2026-07-02T06:30:00Z", "Not/AZone", "2026-07-02"], // unknown zones fall back to Denver
  ])("%s in %s is %s", (instant, zone, date) => {
    expect(workDateInZone(instant, zone)).toBe(date);
  });

  it.each([
    ["2026-12-13", "2026-12-07"], // Sunday
    ["2026-12-14", "2026-12-14"], // Monday
    ["2027-01-02", "2026-12-28"], // across the year
    ["2026-03-01", "2026-02-23"], // across the month
    ["2026-03-08", "2026-03-02"], // the day clocks spring forward
    ["2026-11-01", "2026-10-26"], // the day they fall back
  ])("the Monday of %s is %s", (date, monday) => {
    expect(mondayOfWeek(date)).toBe(monday);
  });

  it("steps whole weeks across daylight-saving changes and stays on Mondays", () => {
    let week = "2026-02-23";
    const weeks = [];
    for (let step = 0; step < 40; step += 1) weeks.push((week = addDays(week, 7)));
    expect(weeks.every((monday) => mondayOfWeek(monday) === monday)).toBe(true);
    expect(weeks).toContain("2026-03-09");
    expect(weeks).toContain("2026-11-02");
    expect(addDays("2026-11-02", -7)).toBe("2026-10-26");
  });
});
