// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  addHoursToWallClock,
  calendarEventForItem,
  calendarEventsForItem,
  calendarSignature,
  countPendingCalendarChanges,
  itemCalendarChip,
  itemCalendarSignature,
  readSyncState,
  taskIdOfSyncKey,
  taskWorkdayEvents,
  taskWorkdayKey,
  workdayEventSignature,
} from "./projectCalendarEvents";
import { makeItem, makeProject } from "../../lib/testRecords";

/** FNV-1a written out with BigInt over a list of numbers, as a yardstick. */
function referenceFnv(units: number[]): string {
  let hash = 2166136261n;
  for (const unit of units) hash = ((hash ^ BigInt(unit)) * 16777619n) % 2n ** 32n;
  return hash.toString(16).padStart(8, "0");
}
const codeUnits = (text: string) => Array.from({ length: text.length }, (_, index) => text.charCodeAt(index));

const timeline = (fields: Parameters<typeof makeItem>[0]) => makeItem({ category: "timeline", project_id: 1, ...fields });
const task = (fields: Parameters<typeof makeItem>[0]) => makeItem({ category: "project_tasks", project_id: 1, ...fields });
const DEST = "velmora-calendar:v1:dest";

describe("events of an item", () => {
  it.each([
    [
      "timed timeline item in its business zone",
      timeline({ id: 1, item_date: "2025-04-01", item_time: "09:30" }),
      "America/New_York",
      {
        startDate: "2025-04-01T09:30:00[America/New_York]",
        endDate: "2025-04-01T09:30:00[America/New_York]",
        allDay: false,
        time: "09:30",
      },
    ],
    [
      "stored seconds are cut, the time kept whole",
      timeline({ id: 1, item_date: "2025-04-01", item_time: "07:30:00" }),
      undefined,
      {
        startDate: "2025-04-01T07:30:00[America/Denver]",
        time: "07:30:00",
      },
    ],
    [
      "all-day timeline item",
      timeline({ id: 1, item_date: "2025-04-01" }),
      "America/New_York",
      {
        startDate: "2025-04-01",
        endDate: "2025-04-01",
        allDay: true,
        time: null,
      },
    ],
    [
      "scheduled task without hours: one all-day span",
      task({ id: 2, scheduled_start: "2025-04-01", scheduled_finish: "2025-04-03" }),
      null,
      {
        startDate: "2025-04-01",
        endDate: "2025-04-03",
        allDay: true,
        workDate: null,
      },
    ],
    [
      "scheduled task without a finish ends on its start",
      task({ id: 2, scheduled_start: "2025-04-01" }),
      null,
      { endDate: "2025-04-01", allDay: true },
    ],
  ])("%s", (_name, item, zone, expected) => {
    expect(calendarEventForItem(item, zone)).toMatchObject(expected);
  });

  it.each([
    ["an undated timeline item", timeline({ id: 1 })],
    ["an unscheduled task", task({ id: 2, estimated_hours: 8 })],
    ["a material", makeItem({ id: 3, category: "materials", item_date: "2025-04-01" })],
    ["a custom section item", makeItem({ id: 4, category: "custom_punch_list", scheduled_start: "2025-04-01" })],
  ])("%s has no event", (_name, item) => {
    expect(calendarEventsForItem(item)).toEqual([]);
    expect(calendarEventForItem(item)).toBeNull();
    expect(itemCalendarSignature(item)).toBeNull();
  });

  it("lays a task's hours over work days, skipping days off, from 08:00 unless the task has a time", () => {
    // 2025-04-04 is a Friday: the second day falls on Monday.
    const days = taskWorkdayEvents(task({ id: 5, scheduled_start: "2025-04-04", estimated_hours: 12 }), "America/Chicago");
    expect(days).toEqual([
      {
        startDate: "2025-04-04T08:00:00[America/Chicago]",
        endDate: "2025-04-04T16:00:00[America/Chicago]",
        time: "08:00",
        allDay: false,
        workDate: "2025-04-04",
        allocatedHours: 8,
      },
      {
        startDate: "2025-04-07T08:00:00[America/Chicago]",
        endDate: "2025-04-07T12:00:00[America/Chicago]",
        time: "08:00",
        allDay: false,
        workDate: "2025-04-07",
        allocatedHours: 4,
      },
    ]);
    const split = task({
      id: 6,
      scheduled_start: "2025-04-01",
      item_time: "06:15",
      scheduled_workday_allocations: [{ date: "2025-04-01", hours: "2.5" }],
    });
    expect(taskWorkdayEvents(split)).toEqual([
      expect.objectContaining({
        startDate: "2025-04-01T06:15:00[America/Denver]",
        endDate: "2025-04-01T08:45:00[America/Denver]",
        time: "06:15",
        allocatedHours: 2.5,
      }),
    ]);
    expect(calendarEventForItem(split)).toEqual(taskWorkdayEvents(split)[0]);
  });

  it.each([
    ["8 hours from 08:00", "2025-04-01", "08:00", 8, "2025-04-01", "16:00"],
    ["20 hours roll past midnight", "2025-04-01", "08:00", 20, "2025-04-02", "04:00"],
    ["no daylight-saving correction", "2025-03-09", "00:30", 3, "2025-03-09", "03:30"],
    ["month and year ends", "2025-12-31", "22:00", 4, "2026-01-01", "02:00"],
    // Fractions of a minute go to the nearest minute, half a minute up.
    ["0.01 h is 36 s: one minute", "2025-04-01", "08:00", 0.01, "2025-04-01", "08:01"],
    ["0.005 h is 18 s: nothing", "2025-04-01", "08:00", 0.005, "2025-04-01", "08:00"],
    ["2.3333 h ends at 10:20", "2025-04-01", "08:00", 2.3333, "2025-04-01", "10:20"],
    ["1/120 h is exactly 30 s: up", "2025-04-01", "08:00", 1 / 120, "2025-04-01", "08:01"],
  ])("a work day's end: %s", (_name, date, clock, hours, endDate, endClock) => {
    expect(addHoursToWallClock(date, clock, hours)).toEqual({ date: endDate, clock: endClock });
  });
});

describe("signatures", () => {
  it.each([
    ["abc", "1a47e90b"],
    ["Café déjà vu", null],
    ["Deck 🪵 and 😀 — “quotes”", null],
    ["lone surrogate \ud83d end", null],
  ])("signs %j over its UTF-16 code units", (text, known) => {
    const expected = referenceFnv(codeUnits(text));
    if (known) expect(expected).toBe(known);
    expect(calendarSignature(text, "d", "t", "n")).toBe(referenceFnv(codeUnits(`${text}|d|t|n`)));
  });

  it("differs from a hash over UTF-8 bytes for non-ASCII text", () => {
    const text = "Tile 😀 é";
    const utf8 = referenceFnv([...new TextEncoder().encode(`${text}|||`)]);
    expect(calendarSignature(text, "", null, null)).not.toBe(utf8);
  });

  it("signs a task over all its days and a timeline item over its date and time", () => {
    const item = task({ id: 7, title: "Frame", notes: "north wall", scheduled_start: "2025-04-01", estimated_hours: 10 });
    const [first, second] = taskWorkdayEvents(item);
    const days = `${first.startDate}|${first.endDate}|8;${second.startDate}|${second.endDate}|2`;
    expect(itemCalendarSignature(item)).toBe(calendarSignature("Frame", days, "08:00", "north wall"));
    expect(workdayEventSignature(item, second)).toBe(
      calendarSignature("Frame", `${second.startDate}|${second.endDate}|2`, "08:00", "north wall"),
    );
    const dated = timeline({ id: 8, title: "Inspection", item_date: "2025-04-01", item_time: "09:30" });
    expect(itemCalendarSignature(dated, undefined, "America/New_York")).toBe(
      calendarSignature("Inspection", "2025-04-01", "09:30", null),
    );
    // Moving the task changes its signature; the zone alone does not change a timeline item's.
    expect(itemCalendarSignature({ ...item, scheduled_start: "2025-04-02" })).not.toBe(itemCalendarSignature(item));
    expect(itemCalendarSignature(dated, undefined, "Europe/Paris")).toBe(
      itemCalendarSignature(dated, undefined, "America/New_York"),
    );
  });
});

describe("sync keys and stored state", () => {
  it.each([
    ["task_workday:12:2025-04-01", 12],
    ["task_workday:7", 7],
    ["task_workday::2025-04-01", null],
    ["task_workday:x1:2025-04-01", null],
    ["deleted_item:12", null],
    ["start_date", null],
  ])("taskIdOfSyncKey(%j) is %j", (key, id) => {
    expect(taskIdOfSyncKey(key)).toBe(id);
  });

  it("round-trips the key of a task day", () => {
    expect(taskIdOfSyncKey(taskWorkdayKey(42, "2025-04-01"))).toBe(42);
  });

  it.each([null, "", "not json", "[1,2]", "null", "42"])("reads %j as the empty map", (text) => {
    expect(readSyncState(text)).toEqual({});
  });

  it("drops entries that are not objects", () => {
    expect(readSyncState(JSON.stringify({ destination: "google:primary", start_date: { externalEventId: "e1" } }))).toEqual({
      start_date: { externalEventId: "e1" },
    });
  });
});

describe("countPendingCalendarChanges", () => {
  const frame = task({ id: 10, title: "Frame", scheduled_start: "2025-04-01", estimated_hours: 16 });
  const [day1, day2] = taskWorkdayEvents(frame);
  const inspection = timeline({ id: 11, title: "Inspection", item_date: "2025-04-03" });
  const entryOf = (day: typeof day1, fields: object = {}) => ({
    kind: "task_workday",
    taskId: 10,
    date: day.workDate,
    externalEventId: `ev-${day.workDate}`,
    calendarId: DEST,
    signature: workdayEventSignature(frame, day),
    error: null,
    title: "Frame",
    ...fields,
  });
  const cleanState = {
    [taskWorkdayKey(10, "2025-04-01")]: entryOf(day1),
    [taskWorkdayKey(10, "2025-04-02")]: entryOf(day2),
  };
  const syncedInspection = {
    ...inspection,
    apple_event_id: "ev-i",
    apple_calendar_id: DEST,
    calendar_sync_hash: itemCalendarSignature(inspection),
  };
  const count = (state: object, items = [frame, syncedInspection], destination: string | null = DEST) =>
    countPendingCalendarChanges(makeProject({ id: 1, calendar_sync_state: JSON.stringify(state) }), items, destination);

  it("is zero when every event is written as it is now", () => {
    expect(count(cleanState)).toBe(0);
  });

  it.each([
    ["a day's entry missing", { [taskWorkdayKey(10, "2025-04-02")]: undefined }, 1],
    ["a day's entry without event", { [taskWorkdayKey(10, "2025-04-02")]: entryOf(day2, { externalEventId: "" }) }, 1],
    ["a day in another calendar", { [taskWorkdayKey(10, "2025-04-02")]: entryOf(day2, { calendarId: "other" }) }, 1],
    ["a day with an old signature", { [taskWorkdayKey(10, "2025-04-02")]: entryOf(day2, { signature: "00000000" }) }, 1],
    ["a day with an error", { [taskWorkdayKey(10, "2025-04-02")]: entryOf(day2, { error: "boom" }) }, 1],
    [
      "an entry of a day the task no longer has",
      { [taskWorkdayKey(10, "2025-03-31")]: entryOf(day1, { externalEventId: "ev-old" }) },
      1,
    ],
    ["a deleted item", { "deleted_item:99": { externalEventId: "ev-99", title: "Gone" } }, 1],
    ["a deleted item without event", { "deleted_item:99": { externalEventId: "", title: "Gone" } }, 0],
    ["a milestone of the earlier scheme", { estimated_finish: { externalEventId: "ev-m" } }, 1],
    ["a day of a task that is gone", { [taskWorkdayKey(55, "2025-04-01")]: { externalEventId: "ev-55" } }, 1],
    [
      "two stale entries on one event",
      { "deleted_item:1": { externalEventId: "ev-x" }, "deleted_item:calendar_cleanup:ev-x": { externalEventId: "ev-x" } },
      1,
    ],
  ])("counts %s", (_name, change, expected) => {
    const state: Record<string, unknown> = { ...cleanState, ...change };
    for (const key of Object.keys(state)) if (state[key] === undefined) delete state[key];
    expect(count(state)).toBe(expected);
  });

  it.each([
    ["no destination", {}, null, 2 + 1],
    ["no event id", { apple_event_id: null }, DEST, 1],
    ["another calendar", { apple_calendar_id: "other" }, DEST, 1],
    ["an error", { calendar_sync_error: "boom" }, DEST, 1],
    ["a changed item", { title: "Final inspection" }, DEST, 1],
  ])("counts a timeline item with %s", (_name, fields, destination, expected) => {
    expect(count(cleanState, [frame, { ...syncedInspection, ...fields }], destination)).toBe(expected);
  });

  it("counts a task written as one all-day span like any other item", () => {
    const span = task({ id: 12, scheduled_start: "2025-04-01", scheduled_finish: "2025-04-02" });
    expect(count(cleanState, [frame, syncedInspection, span])).toBe(1);
    const synced = { ...span, apple_event_id: "ev-s", apple_calendar_id: DEST, calendar_sync_hash: itemCalendarSignature(span) };
    expect(count(cleanState, [frame, syncedInspection, synced])).toBe(0);
  });
});

describe("itemCalendarChip", () => {
  const dated = timeline({ id: 1, title: "Walkthrough", item_date: "2025-04-01", item_time: "09:30" });
  const layout = { timezone: "America/New_York" };
  it.each([
    ["no event", timeline({ id: 2 }), null],
    ["never written", dated, "Calendar pending"],
    [
      "written as it is",
      { ...dated, apple_event_id: "e", calendar_sync_hash: itemCalendarSignature(dated, undefined, "America/New_York") },
      "Calendar synced",
    ],
    ["changed since", { ...dated, apple_event_id: "e", calendar_sync_hash: "00000000" }, "Calendar pending"],
    ["failed", { ...dated, apple_event_id: "e", calendar_sync_error: "boom" }, "Calendar sync failed"],
  ])("%s", (_name, item, chip) => {
    expect(itemCalendarChip(item, layout)).toBe(chip);
  });
});
