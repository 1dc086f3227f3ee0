// @vitest-environment node
import { addDays, addMonths, daysBetween, formatIsoDate, parseIsoDate, startOfWeek, weekdayOf } from "./calendarDays";
import { addMinutesToWallClock } from "./wallClock";

describe("calendar-date arithmetic", () => {
  it.each([
    ["a plain step", "2026-06-10", 1, "2026-06-11"],
    ["a month end", "2026-04-30", 1, "2026-05-01"],
    ["back over a month end", "2026-03-01", -1, "2026-02-28"],
    ["onto a leap day", "2028-02-28", 1, "2028-02-29"],
    ["over a leap day", "2028-02-29", 1, "2028-03-01"],
    ["a century year without a leap day", "2100-02-28", 1, "2100-03-01"],
    ["a year end", "2026-12-31", 1, "2027-01-01"],
    ["back over a year end", "2027-01-01", -1, "2026-12-31"],
    ["over Denver's spring change", "2026-03-07", 2, "2026-03-09"],
    ["over Berlin's autumn change", "2026-10-24", 2, "2026-10-26"],
    ["a whole year", "2026-03-08", 365, "2027-03-08"],
    ["nothing", "2026-01-05", 0, "2026-01-05"],
    ["a two-digit year kept as it is", "0050-12-31", 1, "0051-01-01"],
  ])("adds days: %s", (_label, date, days, expected) => {
    expect(addDays(date, days)).toBe(expected);
    expect(daysBetween(date, expected)).toBe(days);
    expect(daysBetween(expected, date)).toBe(0 - days);
  });

  it.each([
    ["2026-01-31", 1, "2026-02-28"],
    ["2028-01-31", 1, "2028-02-29"],
    ["2026-03-31", -1, "2026-02-28"],
    ["2026-10-31", 1, "2026-11-30"],
    ["2026-12-15", 1, "2027-01-15"],
    ["2027-01-15", -1, "2026-12-15"],
    ["2028-02-29", 12, "2029-02-28"],
    ["2026-05-20", -17, "2024-12-20"],
  ])("adds months: %s plus %i is %s", (date, months, expected) => {
    expect(addMonths(date, months)).toBe(expected);
  });

  it.each([
    ["2026-03-08", 0, "2026-03-08", "2026-03-02"], // the Sunday clocks spring forward in Denver
    ["2026-11-01", 0, "2026-11-01", "2026-10-26"], // the Sunday they fall back
    ["2026-12-14", 1, "2026-12-13", "2026-12-14"],
    ["2027-01-02", 6, "2026-12-27", "2026-12-28"],
    ["2028-03-01", 3, "2028-02-27", "2028-02-28"], // after a leap day
  ])("%s is weekday %i, in the week from %s (Sundays) or %s (Mondays)", (date, weekday, sunday, monday) => {
    expect(weekdayOf(date)).toBe(weekday);
    expect(startOfWeek(date, 0)).toBe(sunday);
    expect(startOfWeek(date, 1)).toBe(monday);
  });

  it.each(["2026-02-30", "2026-13-01", "2026-00-10", "2026-3-8", "2026-03-08T00:00", "", "garbage"])("refuses %j", (text) => {
    expect(parseIsoDate(text)).toBeNull();
    expect(weekdayOf(text)).toBeNaN();
    expect(daysBetween(text, "2026-03-08")).toBeNaN();
    expect(() => addDays(text, 1)).toThrow(RangeError);
    expect(() => addMonths(text, 1)).toThrow(RangeError);
  });

  it("reads and writes the parts, rolling over a month or day past its end", () => {
    expect(parseIsoDate("2028-02-29")).toEqual({ year: 2028, month: 2, day: 29 });
    expect(formatIsoDate(2026, 13, 1)).toBe("2027-01-01");
    expect(formatIsoDate(2026, 2, 29)).toBe("2026-03-01");
    expect(formatIsoDate(2026, 1, 0)).toBe("2025-12-31");
    expect(formatIsoDate(7, 5, 3)).toBe("0007-05-03");
  });
});

describe("wall-clock arithmetic", () => {
  it.each([
    ["2026-04-01", "09:30", 60, "2026-04-01", "10:30"],
    ["2026-12-31", "23:30", 60, "2027-01-01", "00:30"],
    ["2028-02-28", "20:00", 8 * 60, "2028-02-29", "04:00"],
    // No zone: the day Denver skips 02:00–03:00 still has its 02:30.
    ["2026-03-08", "01:30", 60, "2026-03-08", "02:30"],
    ["2026-11-01", "00:30", 120, "2026-11-01", "02:30"],
    ["2026-06-01", "09:00:45", 90, "2026-06-01", "10:30"],
    ["2026-03-01", "00:15", -30, "2026-02-28", "23:45"],
    ["2026-06-01", "08:00", 3 * 1440, "2026-06-04", "08:00"],
  ])("%s %s plus %i minutes is %s %s", (date, clock, minutes, endDate, endClock) => {
    expect(addMinutesToWallClock(date, clock, minutes)).toEqual({ date: endDate, clock: endClock });
  });

  it("refuses a date or clock it cannot read", () => {
    expect(() => addMinutesToWallClock("2026-02-30", "08:00", 60)).toThrow(RangeError);
    expect(() => addMinutesToWallClock("2026-02-03", "eight", 60)).toThrow(RangeError);
  });
});
