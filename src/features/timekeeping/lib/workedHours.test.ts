// @vitest-environment node
import { describe, expect, it } from "vitest";
import { formatWorkedHours } from "./workedHours";
import { entryHours, hoursOf } from "./weekSummary";
import { hoursCell } from "./masterReport";
import type { MasterTimesheet } from "../api/masterTimesheetApi";
import type { TimeEntry } from "@/records/timekeeping";

const entry = (duration_seconds: number | null) => ({ duration_seconds }) as TimeEntry;
const loaded = {} as MasterTimesheet;

describe("worked hours, one rule in every view", () => {
  it.each([
    ["nothing", [0], "0.00"],
    ["one hundredth exactly", [36], "0.01"],
    ["just below half a hundredth", [17], "0.00"],
    ["half a hundredth rounds up", [18], "0.01"],
    ["an hour less a second", [3599], "1.00"],
    ["an hour", [3600], "1.00"],
    ["1.005 hours in one shift", [3618], "1.01"],
    ["1.005 hours as two shifts", [1800, 1818], "1.01"],
    ["just below 1.005 hours", [1800, 1817], "1.00"],
    ["just above 1.005 hours", [1800, 1819], "1.01"],
    ["17.995 hours over three shifts", [21_600, 21_600, 21_582], "18.00"],
    ["2.675 hours, below its binary neighbour", [9630], "2.68"],
    ["a fraction of a second short of the half", [3617.9], "1.00"],
    ["a 60-hour week", [7 * 30_857], "60.00"],
  ])("%s", (_case, shifts, hours) => {
    const seconds = shifts.reduce((sum, shift) => sum + shift, 0);
    expect(formatWorkedHours(seconds)).toBe(hours);
    // The week view's total of the shifts, a single shift's row, and the master timesheet's cell agree.
    expect(hoursOf(shifts.map(entry))).toBe(hours);
    if (shifts.length === 1) expect(entryHours(entry(seconds))).toBe(hours);
    expect(hoursCell(loaded, seconds)).toBe(hours);
  });
});
