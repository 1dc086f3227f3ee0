// @vitest-environment node
import { makeEvent } from "../testing/calendarFixtures";
import {
  END_TIME_MESSAGE,
  FINISH_BEFORE_START_MESSAGE,
  LOCKED_EVENT_MESSAGE,
  buildMovedEvent,
  mergeEventPatch,
  movedEventTimes,
  shiftWeeklyRule,
} from "./movedEvent";

const timed = (start: string, end: string) => ({ all_day: false, start_time: start, end_time: end });
const ALL_DAY = { all_day: true, start_time: null, end_time: null };

describe("movedEventTimes", () => {
  it.each([
    ["all-day row makes a timed event all day", timed("09:00", "10:30"), { date: "2026-03-10", allDay: true }, ALL_DAY],
    [
      "a plain date keeps the times, cut to minutes",
      timed("09:00:00", "10:30:00"),
      { date: "2026-03-10" },
      timed("09:00", "10:30"),
    ],
    ["a plain date keeps an all-day event all day", ALL_DAY, { date: "2026-03-10" }, ALL_DAY],
    [
      "a start time gives an all-day event one hour",
      ALL_DAY,
      { date: "2026-03-10", startTime: "10:00" },
      timed("10:00", "11:00"),
    ],
    [
      "a start time keeps the duration",
      timed("23:00", "23:45"),
      { date: "2026-03-10", startTime: "17:00" },
      timed("17:00", "17:45"),
    ],
    [
      "a short event gets at least 15 minutes",
      timed("09:00", "09:10"),
      { date: "2026-03-10", startTime: "08:00" },
      timed("08:00", "08:15"),
    ],
    [
      "an end not after the start counts as one hour",
      timed("10:00", "09:00"),
      { date: "2026-03-10", startTime: "13:00" },
      timed("13:00", "14:00"),
    ],
    [
      "missing times count as one hour",
      timed("10:00", null as unknown as string),
      { date: "2026-03-10", startTime: "07:00" },
      timed("07:00", "08:00"),
    ],
    [
      "an end past midnight stops at 23:59",
      timed("08:00", "11:00"),
      { date: "2026-03-10", startTime: "22:00" },
      timed("22:00", "23:59"),
    ],
  ])("%s", (_name, stored, target, want) => {
    expect(movedEventTimes(stored, target)).toEqual(want);
  });
});

describe("shiftWeeklyRule", () => {
  // 2026-03-11 is a Wednesday, 2026-03-13 a Friday, 2026-03-14 a Saturday, 2026-03-16 a Monday.
  const on = (date: string) =>
    makeEvent({ start_date: "2026-03-02", occurrence: { is_recurring: true, occurrence_id: `1:${date}`, start_date: date } });
  it.each([
    ["RRULE:FREQ=WEEKLY;BYDAY=MO,WE", "2026-03-11", "2026-03-13", "RRULE:FREQ=WEEKLY;BYDAY=WE,FR"],
    ["FREQ=WEEKLY;BYDAY=SA", "2026-03-14", "2026-03-16", "FREQ=WEEKLY;BYDAY=MO"],
    ["rrule:freq=weekly;byday=sa,su;COUNT=4", "2026-03-14", "2026-03-16", "rrule:freq=weekly;byday=MO,TU;COUNT=4"],
    ["FREQ=WEEKLY;BYDAY=1MO, fr ;INTERVAL=2", "2026-03-13", "2026-03-14", "FREQ=WEEKLY;BYDAY=1MO,SA;INTERVAL=2"],
    ["FREQ=MONTHLY;BYDAY=MO", "2026-03-11", "2026-03-13", "FREQ=MONTHLY;BYDAY=MO"],
    ["FREQ=WEEKLY;COUNT=3", "2026-03-11", "2026-03-13", "FREQ=WEEKLY;COUNT=3"],
    ["FREQ=WEEKLY;BYDAY=MO,WE", "2026-03-11", "2026-03-18", "FREQ=WEEKLY;BYDAY=MO,WE"],
  ])("%s from %s to %s", (rule, from, to, want) => {
    expect(shiftWeeklyRule(rule, on(from), { date: to })).toBe(want);
  });

  it("reads the weekday of a single event's own start, and leaves no rule alone", () => {
    expect(
      shiftWeeklyRule("FREQ=WEEKLY;BYDAY=WE", makeEvent({ start_date: "2026-03-11", occurrence: null }), { date: "2026-03-12" }),
    ).toBe("FREQ=WEEKLY;BYDAY=TH");
    expect(shiftWeeklyRule(null, makeEvent(), { date: "2026-03-12" })).toBeNull();
  });
});

// Mondays to Wednesdays around both US and European daylight-saving changes of 2026.
const ZONES = ["America/Denver", "Europe/Berlin", "Australia/Sydney", "Pacific/Chatham", "UTC"];
afterAll(() => {
  vi.unstubAllEnvs();
});

describe.each(ZONES)("buildMovedEvent with the device in %s", (zone) => {
  beforeEach(() => {
    vi.stubEnv("TZ", zone);
  });

  it.each([
    ["a three-day event onto Friday across the spring change", "2026-03-02", "2026-03-04", "2026-03-06", "2026-03-08"],
    ["across the US spring change", "2026-03-07", "2026-03-09", "2026-03-28", "2026-03-30"],
    ["across the autumn changes", "2026-10-24", "2026-10-26", "2026-10-31", "2026-11-02"],
    ["backwards over a change", "2026-11-02", "2026-11-03", "2026-10-24", "2026-10-25"],
  ])("moves %s keeping its length", (_name, start, end, target, wantEnd) => {
    const stored = makeEvent({ start_date: start, end_date: end, ...timed("09:00", "10:30") });
    const body = buildMovedEvent(stored, { date: target });
    expect([body.start_date, body.end_date, body.start_time, body.end_time]).toEqual([target, wantEnd, "09:00", "10:30"]);
  });

  it("resizes a series by the dragged occurrence: start kept, rule kept, length from the occurrence to the target", () => {
    const stored = makeEvent({ start_date: "2026-03-02", end_date: "2026-03-02", recurrence_rule: "FREQ=WEEKLY;BYDAY=MO" });
    const dragged = { ...stored, start_date: "2026-03-16", end_date: "2026-03-16" };
    const body = buildMovedEvent(stored, { date: "2026-03-18", startTime: "10:00", resize: true }, dragged);
    expect([body.start_date, body.end_date, body.recurrence_rule, body.all_day]).toEqual([
      "2026-03-02",
      "2026-03-04",
      "FREQ=WEEKLY;BYDAY=MO",
      true,
    ]);
    const overChange = buildMovedEvent(makeEvent({ start_date: "2026-10-23", end_date: "2026-10-23" }), {
      date: "2026-11-03",
      resize: true,
    });
    expect(overChange.end_date).toBe("2026-11-03");
  });
});

describe("buildMovedEvent bodies and refusals", () => {
  it("carries every field the service needs and moves a series' start to the target", () => {
    const stored = makeEvent({
      start_date: "2026-03-02",
      recurrence_rule: "FREQ=WEEKLY;BYDAY=MO",
      reminder_minutes: null,
      reminder_time: "07:30",
      notes: "Gate code 4411",
      is_completed: false,
      personal_color: null,
    });
    const dragged = {
      ...stored,
      start_date: "2026-03-16",
      end_date: "2026-03-16",
      occurrence: { is_recurring: true, occurrence_id: "1:2026-03-16", start_date: "2026-03-16" },
    };
    expect(buildMovedEvent(stored, { date: "2026-03-17" }, dragged)).toEqual({
      reminder_minutes: null,
      reminder_time: "07:30",
      category: "business",
      business_id: 10,
      project_id: null,
      title: "Event 1",
      event_type: "meeting",
      timezone: "America/Denver",
      personal_color: null,
      notes: "Gate code 4411",
      is_completed: false,
      start_date: "2026-03-17",
      end_date: "2026-03-17",
      all_day: true,
      start_time: null,
      end_time: null,
      recurrence_rule: "FREQ=WEEKLY;BYDAY=TU",
    });
  });

  it.each([
    ["a locked event", makeEvent({ is_schedule_locked: true }), { date: "2026-03-12" }, LOCKED_EVENT_MESSAGE],
    [
      "a finish before the start",
      makeEvent({ start_date: "2026-03-10" }),
      { date: "2026-03-09", resize: true },
      FINISH_BEFORE_START_MESSAGE,
    ],
    [
      "a one-day resize of a timed event ending before it starts",
      makeEvent({ start_date: "2026-03-10", ...timed("10:00", "10:00") }),
      { date: "2026-03-10", resize: true },
      END_TIME_MESSAGE,
    ],
  ])("refuses %s", (_name, stored, target, message) => {
    expect(() => buildMovedEvent(stored, target)).toThrow(message);
  });

  it("lets a timed event whose end is before its start span days", () => {
    const body = buildMovedEvent(makeEvent({ start_date: "2026-03-10", ...timed("22:00", "02:00") }), {
      date: "2026-03-11",
      resize: true,
    });
    expect([body.start_date, body.end_date, body.start_time, body.end_time]).toEqual([
      "2026-03-10",
      "2026-03-11",
      "22:00",
      "02:00",
    ]);
  });
});

describe("mergeEventPatch", () => {
  const stored = makeEvent({
    id: 4,
    version: 7,
    notes: "old",
    personal_color: "#123456",
    title: "Stored",
    ...timed("09:00", "10:00"),
  });

  it("lays the body over the stored event and keeps what the body does not name", () => {
    const merged = mergeEventPatch(stored, {
      start_date: "2026-04-01",
      end_date: "2026-04-02",
      title: "",
      notes: undefined,
      all_day: true,
      start_time: null,
    });
    expect(merged).toMatchObject({
      id: 4,
      version: 7,
      start_date: "2026-04-01",
      end_date: "2026-04-02",
      all_day: true,
      start_time: null,
      end_time: "10:00",
    });
    // An empty title is a value; a key held without a value clears the field.
    expect([merged.title, merged.notes, merged.personal_color]).toEqual(["", null, "#123456"]);
  });

  it("takes the titled fields from the stored event when the body has none", () => {
    const merged = mergeEventPatch(stored, {
      start_date: "2026-04-01",
      end_date: "2026-04-01",
      title: null as unknown as string,
      is_completed: undefined,
    });
    expect([merged.title, merged.is_completed, merged.exports]).toEqual(["Stored", false, stored.exports]);
  });
});
