// @vitest-environment node
import {
  changeRepeat,
  changeStartDate,
  defaultRecurrenceForm,
  readRecurrenceRule,
  setRecurrenceField,
  toggleWeekday,
  validateRecurrence,
  weekdayOfDate,
  writeRecurrenceRule,
  type RecurrenceForm,
} from "./recurrence";

// 2026-12-14 is a Monday.
const START = "2026-12-14";
const form = (fields: Partial<RecurrenceForm>): RecurrenceForm => ({ ...defaultRecurrenceForm(START), ...fields });

describe("reading and writing a rule", () => {
  it.each<[string | null, Partial<RecurrenceForm>, string | null]>([
    [null, { repeat: "never" }, null],
    ["", { repeat: "never" }, null],
    [
      "FREQ=WEEKLY;BYDAY=MO,WE",
      { repeat: "weekly", interval: "1", weekdays: ["MO", "WE"], ends: "never" },
      "FREQ=WEEKLY;BYDAY=MO,WE",
    ],
    [
      "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU",
      { repeat: "custom", customUnit: "week", interval: "2", weekdays: ["TU"] },
      "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU",
    ],
    [
      "RRULE:FREQ=MONTHLY;COUNT=5",
      { repeat: "monthly", customUnit: "month", weekdays: [], ends: "after", count: "5" },
      "FREQ=MONTHLY;COUNT=5",
    ],
    ["rrule:freq=daily", { repeat: "custom", customUnit: "week" }, "FREQ=WEEKLY;INTERVAL=1;BYDAY=MO"],
    ["RRULE:FREQ=daily", { repeat: "daily", customUnit: "day", weekdays: [] }, "FREQ=DAILY"],
    [
      "FREQ=DAILY;UNTIL=20270131",
      { repeat: "daily", customUnit: "day", ends: "on", until: "2027-01-31", weekdays: [] },
      "FREQ=DAILY;UNTIL=20270131",
    ],
    [
      "FREQ=DAILY;UNTIL=20270131T065959Z",
      { repeat: "daily", customUnit: "day", ends: "on", until: "2027-01-31", weekdays: [] },
      "FREQ=DAILY;UNTIL=20270131",
    ],
    ["FREQ=WEEKLY", { repeat: "weekly", weekdays: ["MO"] }, "FREQ=WEEKLY;BYDAY=MO"],
    ["INTERVAL=3", { repeat: "custom", customUnit: "week", interval: "1", weekdays: ["MO"] }, "FREQ=WEEKLY;INTERVAL=1;BYDAY=MO"],
    [
      "FREQ=HOURLY;INTERVAL=4",
      { repeat: "custom", customUnit: "week", interval: "1", weekdays: ["MO"] },
      "FREQ=WEEKLY;INTERVAL=1;BYDAY=MO",
    ],
    [
      "FREQ=YEARLY;UNTIL=2027-06-01;COUNT=3",
      { repeat: "yearly", customUnit: "year", weekdays: [], ends: "after", until: "2027-06-01", count: "3" },
      "FREQ=YEARLY;COUNT=3",
    ],
    ["FREQ=;BYDAY=", { repeat: "custom" }, "FREQ=WEEKLY;INTERVAL=1;BYDAY=MO"],
    ["FREQ=HOURLY;BYMINUTE=30", { repeat: "custom" }, "FREQ=WEEKLY;INTERVAL=1;BYDAY=MO"],
  ])("%j reads as %j and writes back as %j", (rule, fields, written) => {
    const read = readRecurrenceRule(rule, START);
    expect(read).toEqual(form({ weekdays: ["MO"], ...fields }));
    expect(writeRecurrenceRule(read, { rule, startDate: START })).toBe(written);
  });

  it.each<[Partial<RecurrenceForm>, string | null]>([
    [{ repeat: "custom", interval: "1", customUnit: "day" }, "FREQ=DAILY;INTERVAL=1"],
    [{ repeat: "weekly", weekdays: [] }, "FREQ=WEEKLY"],
    [{ repeat: "weekly", weekdays: ["FR", "MO"] }, "FREQ=WEEKLY;BYDAY=FR,MO"],
    [{ repeat: "monthly", ends: "after", count: "0" }, "FREQ=MONTHLY"],
    [{ repeat: "daily", interval: "abc" }, "FREQ=DAILY"],
    [{ repeat: "daily", interval: "0" }, "FREQ=DAILY"],
    [{ repeat: "daily", interval: "-3" }, "FREQ=DAILY"],
    [{ repeat: "daily", interval: "3" }, "FREQ=DAILY;INTERVAL=3"],
    [{ repeat: "yearly", ends: "on", until: "" }, "FREQ=YEARLY"],
    [{ repeat: "yearly", ends: "on", until: "2028-02-29" }, "FREQ=YEARLY;UNTIL=20280229"],
    [{ repeat: "never", ends: "after", count: "4" }, null],
  ])("the form %j writes %j", (fields, rule) => {
    expect(writeRecurrenceRule(form(fields))).toBe(rule);
  });
});

describe("stored parts the form has no place for", () => {
  it.each([
    ["FREQ=MONTHLY;BYDAY=2TU", "FREQ=MONTHLY;BYDAY=2TU"],
    ["FREQ=MONTHLY;BYMONTHDAY=15;COUNT=6", "FREQ=MONTHLY;COUNT=6;BYMONTHDAY=15"],
    ["FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"],
  ])("are kept when %s is left as read", (rule, written) => {
    expect(writeRecurrenceRule(readRecurrenceRule(rule, START), { rule, startDate: START })).toBe(written);
  });

  it("are dropped once the user changes the recurrence", () => {
    const rule = "FREQ=MONTHLY;BYMONTHDAY=15";
    const changed = setRecurrenceField(readRecurrenceRule(rule, START), "ends", "after");
    expect(writeRecurrenceRule(setRecurrenceField(changed, "count", "3"), { rule, startDate: START })).toBe(
      "FREQ=MONTHLY;COUNT=3",
    );
  });
});

describe("validation", () => {
  it.each<[Partial<RecurrenceForm>, object]>([
    [{ repeat: "never", interval: "0", weekdays: [], ends: "on" }, {}],
    [{ repeat: "daily" }, {}],
    [{ repeat: "daily", interval: "abc" }, { interval: "Repeat interval must be at least 1." }],
    [{ repeat: "daily", interval: "" }, { interval: "Repeat interval must be at least 1." }],
    [{ repeat: "daily", interval: "0" }, { interval: "Repeat interval must be at least 1." }],
    [{ repeat: "weekly", weekdays: [] }, { weekdays: "Choose at least one weekday." }],
    [{ repeat: "custom", customUnit: "week", weekdays: [] }, { weekdays: "Choose at least one weekday." }],
    [{ repeat: "custom", customUnit: "day", weekdays: [] }, {}],
    [{ repeat: "monthly", ends: "on", until: "" }, { until: "End date is required." }],
    [{ repeat: "monthly", ends: "on", until: "2026-01-01" }, {}],
    [{ repeat: "monthly", ends: "after", count: "0" }, { count: "Occurrence count must be positive." }],
    [{ repeat: "monthly", ends: "after", count: "" }, { count: "Occurrence count must be positive." }],
  ])("%j gives %j", (fields, errors) => {
    expect(validateRecurrence(form(fields))).toEqual(errors);
  });
});

describe("editing rules", () => {
  it("gives a weekly repeat the start's weekday only when it has none", () => {
    expect(changeRepeat(form({ weekdays: [] }), "weekly", "2026-12-17").weekdays).toEqual(["TH"]);
    expect(changeRepeat(form({ weekdays: ["SA"] }), "weekly", "2026-12-17").weekdays).toEqual(["SA"]);
    expect(changeRepeat(form({ weekdays: [] }), "monthly", "2026-12-17").weekdays).toEqual([]);
  });

  it("follows a new start date only for a weekly form without weekdays", () => {
    expect(changeStartDate(form({ repeat: "weekly", weekdays: [] }), "2026-12-19").weekdays).toEqual(["SA"]);
    expect(changeStartDate(form({ repeat: "weekly", weekdays: ["MO"] }), "2026-12-19").weekdays).toEqual(["MO"]);
    expect(changeStartDate(form({ repeat: "daily", weekdays: [] }), "2026-12-19").weekdays).toEqual([]);
  });

  it("toggles weekdays in the order they are pressed", () => {
    let current = form({ repeat: "weekly", weekdays: ["MO"] });
    for (const day of ["FR", "WE", "MO"]) current = toggleWeekday(current, day);
    expect(current.weekdays).toEqual(["FR", "WE"]);
  });
});

describe("weekday of a calendar date", () => {
  afterEach(() => {
    vi.unstubAllEnvs();
  });

  // The days of the spring and autumn clock changes in the United States and New Zealand among them.
  it.each(["UTC", "America/Denver", "America/Phoenix", "Pacific/Auckland", "Pacific/Kiritimati"])(
    "is the date's own under TZ=%s",
    (zone) => {
      vi.stubEnv("TZ", zone);
      expect(
        ["2026-03-08", "2026-11-01", "2026-04-05", "2026-09-27", "2028-02-29", "2026-12-31", "2027-01-01"].map(weekdayOfDate),
      ).toEqual(["SU", "SU", "SU", "SU", "TU", "TH", "FR"]);
      expect(readRecurrenceRule("FREQ=WEEKLY", "2026-03-08").weekdays).toEqual(["SU"]);
    },
  );
});
