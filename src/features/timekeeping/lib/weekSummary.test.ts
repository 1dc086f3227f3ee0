// @vitest-environment node
import type { TimeEntry } from "@/records/timekeeping";
import { classKeysOf, entriesOfWeek, entryHours, hoursOf } from "./weekSummary";

let nextId = 1;
const entry = (workDate: string, clockIn: string, fields: Partial<TimeEntry> = {}) =>
  ({
    id: nextId++,
    work_date: workDate,
    clock_in_at: clockIn,
    duration_seconds: 8 * 3600,
    class_code: null,
    class_description: null,
    ...fields,
  }) as TimeEntry;

describe("week summary", () => {
  it("takes Monday to Sunday by business day, an overnight Sunday shift on its Sunday, earliest first", () => {
    const sundayNight = entry("2026-12-13", "2026-12-14T05:00:00Z", { duration_seconds: 8 * 3600 });
    const entries = [
      entry("2026-12-14", "2026-12-14T14:00:00Z"),
      sundayNight,
      entry("2026-12-07", "2026-12-07T14:00:00Z"),
      entry("2026-12-06", "2026-12-06T14:00:00Z"),
      entry("2026-12-09", "2026-12-09T13:00:00Z"),
    ];
    expect(entriesOfWeek(entries, "2026-12-07").map((item) => item.work_date)).toEqual([
      "2026-12-07",
      "2026-12-09",
      "2026-12-13",
    ]);
    expect(entriesOfWeek(entries, "2026-12-14").map((item) => item.work_date)).toEqual(["2026-12-14"]);
  });

  it("labels class-code keys in order of appearance with every description, unclassified last when it came last", () => {
    const week = [
      entry("2026-12-07", "a", { class_code: "5551", class_description: "Roofing" }),
      entry("2026-12-08", "b", { class_code: "8810", class_description: "Clerical" }),
      entry("2026-12-08", "c", { class_code: "5551", class_description: "Roofing — steep" }),
      entry("2026-12-09", "d", { class_code: "5551", class_description: "Roofing" }),
      entry("2026-12-10", "e"),
      entry("2026-12-10", "f", { class_code: "8810", class_description: null }),
    ];
    expect(classKeysOf(week)).toEqual([
      { key: "5551", label: "5551 — Roofing / Roofing — steep" },
      { key: "8810", label: "8810 — Clerical" },
      { key: "", label: "Unclassified (existing records)" },
    ]);
  });

  it("adds hours with two decimals, counting open shifts as nothing", () => {
    const week = [
      entry("x", "a", { duration_seconds: 9000 }),
      entry("x", "b", { duration_seconds: null }),
      entry("x", "c", { duration_seconds: 29_701 }),
    ];
    expect(hoursOf(week)).toBe("10.75");
    expect(hoursOf([])).toBe("0.00");
    expect(week.map(entryHours)).toEqual(["2.50", "—", "8.25"]);
  });
});
