// @vitest-environment node
// Dates are local calendar dates: the zone is fixed here so that both daylight-saving changes fall in the tables.
import { afterAll, beforeAll } from "vitest";
import { daysBetween, followUpDateFromChoice, followUpStatus, formatLongDate, lastContactText } from "./leadDates";

let savedZone: string | undefined;
beforeAll(() => {
  savedZone = process.env.TZ;
  process.env.TZ = "America/Denver";
});
afterAll(() => {
  process.env.TZ = savedZone;
});

/** Local noon of a date, or a given local time. */
const at = (date: string, time = "12:00") => new Date(`${date}T${time}:00`);

describe("day differences and last-contact texts", () => {
  it.each([
    ["no date", null, "2026-06-10", "No contact logged"],
    ["today", "2026-06-10", "2026-06-10", "Last contact: today"],
    ["a future date", "2026-06-11", "2026-06-10", "Last contact: today"],
    ["yesterday", "2026-06-09", "2026-06-10", "Last contact: yesterday"],
    ["across the spring change", "2026-03-07", "2026-03-09", "Last contact: 2 days ago"],
    ["across the autumn change", "2026-10-31", "2026-11-02", "Last contact: 2 days ago"],
    ["a year back", "2025-06-10", "2026-06-10", "Last contact: 365 days ago"],
  ])("%s", (_, date, today, text) => {
    expect(lastContactText(date, at(today))).toBe(text);
  });

  it("counts whole days at any time of day, daylight-saving days included", () => {
    // The zone really changes its offset over these days: 23- and 25-hour days.
    expect([new Date(2026, 2, 8).getTimezoneOffset(), new Date(2026, 2, 9).getTimezoneOffset()]).toEqual([420, 360]);
    expect(daysBetween("2026-03-08", at("2026-03-09", "00:30"))).toBe(1);
    expect(daysBetween("2026-03-08", at("2026-03-09", "23:59"))).toBe(1);
    expect(daysBetween("2026-11-01", at("2026-11-02", "00:10"))).toBe(1);
  });
});

describe("follow-up status", () => {
  it.each([
    [null, { label: "No follow-up scheduled", overdue: false }],
    ["2026-03-09", { label: `Next follow-up: ${formatLongDate("2026-03-09")}`, overdue: false }],
    ["2026-03-08", { label: "Follow-up overdue by 1 day", overdue: true }],
    ["2026-03-01", { label: "Follow-up overdue by 8 days", overdue: true }],
    ["2026-04-01", { label: `Next follow-up: ${formatLongDate("2026-04-01")}`, overdue: false }],
  ])("%s", (date, status) => {
    expect(followUpStatus(date, at("2026-03-09", "08:00"))).toEqual(status);
  });

  it("writes the long date with the month's full name", () => {
    expect(formatLongDate("2026-03-09")).toMatch(/March/);
    expect(formatLongDate("2026-03-09")).toMatch(/2026/);
  });
});

describe("follow-up choices", () => {
  it.each([
    ["tomorrow", "2026-12-31", "2027-01-01"],
    ["1_week", "2026-01-31", "2026-02-07"],
    ["3_days", "2028-02-27", "2028-03-01"],
    ["2_weeks", "2026-12-25", "2027-01-08"],
    ["tomorrow", "2026-03-07", "2026-03-08"],
    ["1_week", "2026-10-30", "2026-11-06"],
  ] as const)("%s from %s gives %s", (choice, today, expected) => {
    expect(followUpDateFromChoice(choice, "", at(today, "23:30"))).toBe(expected);
  });

  it("gives the custom date, or nothing", () => {
    expect(followUpDateFromChoice("custom", "2027-02-03", at("2026-12-31"))).toBe("2027-02-03");
    expect(followUpDateFromChoice("custom", "", at("2026-12-31"))).toBeNull();
    expect(followUpDateFromChoice("none", "2027-02-03", at("2026-12-31"))).toBeNull();
  });
});
