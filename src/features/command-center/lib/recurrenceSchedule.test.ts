// @vitest-environment node
import { withAnchorDate, withFrequency, type ItemDraft } from "./itemBodies";
import {
  anchorDayOf,
  isScheduleComplete,
  parseDay,
  parseInterval,
  scheduleForFrequency,
  scheduleForUnit,
  toggleWeekday,
  unitWord,
} from "./recurrenceSchedule";

// The anchor day's weekday must come from the date itself, whatever the device zone.
describe.each(["Pacific/Kiritimati", "Pacific/Pago_Pago"])("default schedules with the device in %s", (zone) => {
  beforeAll(() => {
    vi.stubEnv("TZ", zone);
  });
  afterAll(() => {
    vi.unstubAllEnvs();
  });

  it.each([
    ["2026-03-01", 6, 1, 3],
    ["2026-03-02", 0, 2, 3],
    ["2026-12-31", 3, 31, 12],
  ])("%s is weekday %i, day %i of month %i", (date, weekday, dayOfMonth, month) => {
    expect(anchorDayOf(date)).toEqual({ weekday, dayOfMonth, month });
  });

  it("builds each frequency's schedule, keeping what fits of the previous one", () => {
    const daily = scheduleForFrequency("daily", "2026-03-01");
    expect(daily).toEqual({
      unit: "day",
      interval: 1,
      weekdays: [],
      day_mode: "day_of_month",
      month_day: null,
      month: null,
      missing_day_policy: "last_day",
    });
    const weekly = scheduleForFrequency("weekly", "2026-03-01", { ...daily, interval: 4 });
    expect(weekly).toMatchObject({ unit: "week", interval: 1, weekdays: [6] });
    expect(scheduleForFrequency("weekly", "2026-03-01", scheduleForFrequency("biweekly", "2026-03-04"))).toMatchObject({
      interval: 2,
      weekdays: [2],
    });
    expect(scheduleForFrequency("monthly", "2026-03-01", scheduleForFrequency("quarterly", "2026-05-20"))).toMatchObject({
      unit: "month",
      interval: 3,
      month_day: 20,
    });
    expect(scheduleForFrequency("yearly", "2026-07-31")).toMatchObject({
      unit: "year",
      interval: 1,
      month: 7,
      month_day: 31,
      day_mode: "day_of_month",
      missing_day_policy: "last_day",
    });
    expect(scheduleForFrequency("custom", "2026-07-31", { ...weekly, weekdays: [1, 3], interval: 5 })).toMatchObject({
      unit: "week",
      interval: 5,
      weekdays: [1, 3],
    });
    expect(scheduleForFrequency("custom", "2026-07-31")).toMatchObject({ unit: "day", interval: 1 });
  });

  it("moves a custom schedule to another unit", () => {
    const days = { ...scheduleForFrequency("custom", "2026-03-01"), interval: 3 };
    const weeks = scheduleForUnit(days, "week", "2026-03-01");
    expect(weeks).toMatchObject({ unit: "week", interval: 3, weekdays: [6], month_day: null });
    expect(scheduleForUnit(weeks, "day", "2026-03-01")).toMatchObject({ unit: "day", interval: 3, weekdays: [] });
    expect(scheduleForUnit(days, "year", "2026-03-01")).toMatchObject({ month: 3, month_day: 1 });
  });
});

describe("schedule completeness", () => {
  const base = scheduleForFrequency("yearly", "2026-07-31");
  it.each([
    ["complete", base, "2026-07-31", true],
    ["no anchor date", base, "", false],
    ["interval below 1", { ...base, interval: 0 }, "2026-07-31", false],
    ["weekly without weekdays", { ...scheduleForFrequency("weekly", "2026-07-31"), weekdays: [] }, "2026-07-31", false],
    ["day cleared", { ...base, month_day: 0 }, "2026-07-31", false],
    ["day cleared on the last-day rule", { ...base, month_day: null, day_mode: "last_day" as const }, "2026-07-31", true],
    ["yearly without a month", { ...base, month: null }, "2026-07-31", false],
  ])("%s", (_case, schedule, anchor, complete) => {
    expect(isScheduleComplete(schedule, anchor)).toBe(complete);
  });
});

describe("typed schedule fields", () => {
  it.each([
    ["7", 7, 7],
    ["0", 1, 0],
    ["", 1, 0],
    ["-3", 1, 0],
    ["abc", 1, 0],
    ["150", 150, 150],
    ["2.7", 2, 2],
  ])("%j gives interval %i and day %i", (text, interval, day) => {
    expect(parseInterval(text)).toBe(interval);
    expect(parseDay(text)).toBe(day);
  });

  it("ticks weekdays into ascending order and unticks them", () => {
    expect(toggleWeekday([4], 1, true)).toEqual([1, 4]);
    expect(toggleWeekday([1, 4], 1, true)).toEqual([1, 4]);
    expect(toggleWeekday([1, 4], 4, false)).toEqual([1]);
    expect(toggleWeekday([1], 1, false)).toEqual([]);
  });

  it("says the unit in the singular only for an interval of 1", () => {
    expect([unitWord("week", 1), unitWord("week", 2), unitWord("day", 100)]).toEqual(["week", "weeks", "days"]);
  });
});

describe("frequency and anchor changes of a draft", () => {
  const draft = (frequency: ItemDraft["frequency"], anchorDate: string): ItemDraft => ({
    title: "",
    description: "",
    frequency,
    anchorDate,
    schedule: scheduleForFrequency(frequency, anchorDate),
  });

  it.each([
    ["biweekly", "weekly", { unit: "week", interval: 2 }],
    ["quarterly", "monthly", { unit: "month", interval: 3 }],
    ["daily", "weekly", { unit: "week", interval: 1, weekdays: [6] }],
    ["weekly", "biweekly", { unit: "week", interval: 2, weekdays: [6] }],
    ["monthly", "yearly", { unit: "year", interval: 1, month: 3, month_day: 1 }],
  ] as const)("%s to %s", (from, to, expected) => {
    const changed = withFrequency(draft(from, "2026-03-01"), to);
    expect(changed.frequency).toBe(to);
    expect(changed.schedule).toMatchObject(expected);
  });

  it("keeps fields already set when the anchor date moves, and fills the rest from it", () => {
    const weekly = withAnchorDate(draft("weekly", "2026-03-01"), "2026-03-04");
    expect(weekly).toMatchObject({ anchorDate: "2026-03-04", schedule: { weekdays: [6] } });
    const emptied = { ...weekly, schedule: { ...weekly.schedule, weekdays: [] } };
    expect(withAnchorDate(emptied, "2026-03-04").schedule.weekdays).toEqual([2]);
  });

  it("takes today's date in Denver for the anchor day when no anchor date is set", () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    try {
      // Monday 2 March 2026, 05:00 UTC: still Sunday 1 March in Denver.
      vi.setSystemTime(new Date("2026-03-02T05:00:00Z"));
      expect(scheduleForFrequency("weekly", "").weekdays).toEqual([6]);
      expect(scheduleForFrequency("yearly", "")).toMatchObject({ month: 3, month_day: 1 });
    } finally {
      vi.useRealTimers();
    }
  });
});
