// @vitest-environment node
import { calendarTitle, calendarViewRange, datesBetween, stepCalendarCursor } from "./calendarDates";
import { calendarToday } from "../page/useCalendarToday";

describe("calendarViewRange", () => {
  it.each([
    ["February 2026: four rows", "2026-02-14", "2026-02-01", "2026-02-28", 4],
    ["March 2026: five rows", "2026-03-31", "2026-03-01", "2026-04-04", 5],
    ["August 2026: six rows", "2026-08-01", "2026-07-26", "2026-09-05", 6],
    ["November 2026 across the autumn change", "2026-11-01", "2026-11-01", "2026-12-05", 5],
    ["a month starting on a Wednesday", "2025-01-15", "2024-12-29", "2025-02-01", 5],
  ])("%s", (_, cursor, start, end, rows) => {
    const range = calendarViewRange("month", cursor);
    expect(range).toEqual({ start, end });
    expect(datesBetween(range.start, range.end)).toHaveLength(rows * 7);
  });

  it.each([
    ["week", "2026-03-08", "2026-03-08", "2026-03-14"],
    ["week", "2026-03-11", "2026-03-08", "2026-03-14"],
    ["week", "2026-11-07", "2026-11-01", "2026-11-07"],
    ["week", "2027-01-01", "2026-12-27", "2027-01-02"],
    ["day", "2026-03-08", "2026-03-08", "2026-03-08"],
  ] as const)("%s of %s", (view, cursor, start, end) => {
    expect(calendarViewRange(view, cursor)).toEqual({ start, end });
  });
});

describe("stepCalendarCursor", () => {
  it.each([
    ["month", "2026-01-31", 1, "2026-02-28"],
    ["month", "2026-03-31", -1, "2026-02-28"],
    ["month", "2024-01-30", 1, "2024-02-29"],
    ["month", "2026-12-15", 1, "2027-01-15"],
    ["month", "2026-01-31", -1, "2025-12-31"],
    ["month", "2026-05-31", 1, "2026-06-30"],
    ["week", "2026-03-05", 1, "2026-03-12"],
    ["week", "2026-11-03", -1, "2026-10-27"],
    ["day", "2026-03-07", 1, "2026-03-08"],
    ["day", "2026-03-08", 1, "2026-03-09"],
    ["day", "2026-11-01", 1, "2026-11-02"],
    ["day", "2026-11-01", -1, "2026-10-31"],
    ["day", "2026-12-31", 1, "2027-01-01"],
  ] as const)("%s from %s by %i is %s", (view, cursor, steps, expected) => {
    expect(stepCalendarCursor(cursor, view, steps)).toBe(expected);
  });
});

describe("calendarTitle", () => {
  it.each([
    ["month", "2026-02-14", "February 2026"],
    ["week", "2026-03-11", "Mar 8, 2026 - Mar 14, 2026"],
    ["day", "2026-11-01", "Nov 1, 2026"],
  ] as const)("%s", (view, cursor, title) => {
    expect(calendarTitle(view, cursor, "en-US")).toBe(title);
  });
});

describe("today in the business zone around the daylight-saving changes", () => {
  // 2026-03-08 and 2026-11-01 are the change days in Denver.
  it.each([
    ["2026-03-08T06:59:00Z", "2026-03-07"],
    ["2026-03-08T07:00:00Z", "2026-03-08"],
    ["2026-03-09T05:59:00Z", "2026-03-08"],
    ["2026-03-09T06:00:00Z", "2026-03-09"],
    ["2026-11-01T05:59:00Z", "2026-10-31"],
    ["2026-11-01T06:00:00Z", "2026-11-01"],
    ["2026-11-02T06:59:00Z", "2026-11-01"],
    ["2026-11-02T07:00:00Z", "2026-11-02"],
  ])("at %s it is %s in America/Denver", (instant, today) => {
    expect(calendarToday("America/Denver", new Date(instant))).toBe(today);
  });
});
