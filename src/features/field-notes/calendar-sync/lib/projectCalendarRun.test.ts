// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { ExternalEventResult, NativeCalendarEventPayload } from "@/features/calendar/sync/calendarSynchronization";
import { encodeProviderCalendarId, encodeProviderEventId } from "@/features/calendar/sync/calendarSynchronization";
import type { Project, ProjectItem } from "@/records/projects";
import {
  itemCalendarSignature,
  readSyncState,
  taskWorkdayEvents,
  taskWorkdayKey,
  workdayEventSignature,
} from "./projectCalendarEvents";
import { removeProjectCalendarEvents } from "./projectCalendarRemoval";
import { syncProjectCalendar, type ProjectCalendarOperations } from "./projectCalendarRun";
import { makeItem, makeProject } from "../../lib/testRecords";

const CAL_A = encodeProviderCalendarId("google", "crew");
const CAL_B = encodeProviderCalendarId("google", "family");
const NOW = "2026-12-13T18:00:00.000Z";
const BUSINESS = { name: "Summit Builders", timezone: "America/New_York", work_days: [1, 2, 3, 4, 5], hours_per_workday: 8 };

// Event ids stay unique across the worlds of one test.
let next = 1;

/** Fails the first call it names (by start or event id when given); "update-missing" holds on every call. */
type Fault = { on: "create" | "update" | "delete" | "updateItem" | "update-missing"; id?: string; message?: string };

/**
 * A Google account with calendars of provider-encoded ids, and the service's
 * project and item records, kept in memory. Every call is logged in order;
 * faults fail the calls they name.
 */
function fakeWorld(project: Project, items: ProjectItem[], faults: Fault[] = []) {
  const events = new Map<string, { calendar: string; payload: NativeCalendarEventPayload }>();
  const log: string[] = [];
  const state = { project: { ...project }, items: new Map(items.map((item) => [item.id, { ...item }])) };
  const used = new Set<Fault>();
  const faultOf = (on: Fault["on"], id?: string) => {
    const fault = faults.find((entry) => entry.on === on && (entry.id === undefined || entry.id === id) && !used.has(entry));
    if (fault && on !== "update-missing") used.add(fault);
    return fault;
  };
  const calendarOfEvent = (id: string) => {
    const decoded = JSON.parse(decodeURIComponent(id.slice("velmora-calendar:v1:".length))) as { calendarId: string };
    return encodeProviderCalendarId("google", decoded.calendarId);
  };
  const seedEvent = (calendar: string, title = "seeded") => {
    const id = encodeProviderEventId("google", `g${next++}`, JSON.parse(decodeURIComponent(calendar.slice(20))).id);
    events.set(id, { calendar, payload: { title } as NativeCalendarEventPayload });
    return id;
  };
  const operations: ProjectCalendarOperations = {
    async upsertEvent(payload) {
      log.push(`create ${payload.startDate}`);
      const fault = faultOf("create", payload.startDate);
      if (fault) throw new Error(fault.message ?? "Google refused the event.");
      const calendar = payload.calendarId as string;
      const id = encodeProviderEventId("google", `g${next++}`, JSON.parse(decodeURIComponent(calendar.slice(20))).id);
      events.set(id, { calendar, payload });
      return { externalEventId: id, destinationCalendarId: calendar, missing: false };
    },
    async updateEvent(payload): Promise<ExternalEventResult> {
      const id = payload.externalEventId as string;
      log.push(`update ${payload.startDate}`);
      const fault = faultOf("update", id);
      if (fault) throw new Error(fault.message ?? "Google did not answer.");
      if (faultOf("update-missing", id) || !events.has(id)) {
        return { externalEventId: "", destinationCalendarId: payload.calendarId, missing: true };
      }
      events.set(id, { calendar: calendarOfEvent(id), payload });
      return { externalEventId: id, destinationCalendarId: payload.calendarId, missing: false };
    },
    async deleteEvent(id) {
      log.push(`delete ${events.get(id)?.payload.startDate ?? id}`);
      const fault = faultOf("delete", id);
      if (fault) throw new Error(fault.message ?? "");
      const existed = events.delete(id);
      return { deleted: existed, missing: !existed };
    },
    async updateItem(itemId, changes) {
      log.push(`item ${itemId}`);
      if (faultOf("updateItem")) throw new Error("Item link could not be saved.");
      Object.assign(state.items.get(itemId) as ProjectItem, changes);
    },
    async updateProject(_projectId, changes) {
      log.push("project");
      Object.assign(state.project, changes);
    },
    now: () => NOW,
  };
  return {
    events,
    log,
    operations,
    seedEvent,
    project: () => state.project,
    items: () => [...state.items.values()],
    item: (id: number) => state.items.get(id) as ProjectItem,
    map: () => readSyncState(state.project.calendar_sync_state),
    sync: (destination = CAL_A) =>
      syncProjectCalendar(state.project, [...state.items.values()], BUSINESS, destination, operations),
  };
}

const PROJECT = makeProject({ id: 1, name: "Hillside Deck", business_id: 2 });
// 2026-12-14 is a Monday.
const FRAME = makeItem({ id: 10, project_id: 1, title: "Frame", scheduled_start: "2026-12-14", estimated_hours: 12 });
const INSPECTION = makeItem({
  id: 11,
  project_id: 1,
  category: "timeline",
  title: "Inspection",
  item_date: "2026-12-16",
  item_time: "09:30",
});
const NOTE = makeItem({ id: 12, project_id: 1, category: "materials", title: "Lumber" });

const startsIn = (world: ReturnType<typeof fakeWorld>) =>
  [...world.events.values()].map((event) => event.payload.startDate).sort();

describe("syncProjectCalendar", () => {
  it("writes one event per dated item and work day, then stores links, map and time", async () => {
    const world = fakeWorld(PROJECT, [FRAME, INSPECTION, NOTE]);
    expect(await world.sync()).toEqual({ successes: 3, failures: [] });
    expect(startsIn(world)).toEqual([
      "2026-12-14T08:00:00[America/New_York]",
      "2026-12-15T08:00:00[America/New_York]",
      "2026-12-16T09:30:00[America/New_York]",
    ]);
    const inspectionEvent = world.events.get(world.item(11).apple_event_id as string);
    expect(inspectionEvent?.payload).toMatchObject({
      title: "Hillside Deck: Inspection",
      notes: "",
      allDay: false,
      timezone: "America/New_York",
      recurrenceRule: null,
    });
    expect(world.item(11)).toMatchObject({
      apple_calendar_id: CAL_A,
      calendar_sync_error: null,
      calendar_synced_at: NOW,
      calendar_sync_hash: itemCalendarSignature(INSPECTION, undefined, "America/New_York"),
    });
    const map = world.map();
    expect(Object.keys(map)).toEqual([taskWorkdayKey(10, "2026-12-14"), taskWorkdayKey(10, "2026-12-15")]);
    expect(world.item(10).apple_event_id).toBe(map[taskWorkdayKey(10, "2026-12-14")].externalEventId);
    expect(world.project().calendar_synced_at).toBe(NOW);
    // The links reach the service only after every event was written: project first, then the items.
    expect(world.log.slice(-3)).toEqual(["project", "item 10", "item 11"]);

    world.log.length = 0;
    expect(await world.sync()).toEqual({ successes: 0, failures: [] });
    expect(world.log.filter((line) => line.startsWith("create"))).toEqual([]);
    expect(world.events.size).toBe(3);
  });

  it("moves a task's events to its new days by updating them in key order, never duplicating", async () => {
    const world = fakeWorld(PROJECT, [FRAME]);
    await world.sync();
    const before = world.map();
    const ids = [
      before[taskWorkdayKey(10, "2026-12-14")].externalEventId,
      before[taskWorkdayKey(10, "2026-12-15")].externalEventId,
    ];
    // Moved by one work day: Monday's entry is dropped and Wednesday is new.
    Object.assign(world.item(10), { scheduled_start: "2026-12-15" });
    world.log.length = 0;
    expect(await world.sync()).toEqual({ successes: 2, failures: [] });
    expect(world.log.filter((line) => /^(create|delete)/.test(line))).toEqual([]);
    const after = world.map();
    expect(Object.keys(after).sort()).toEqual([taskWorkdayKey(10, "2026-12-15"), taskWorkdayKey(10, "2026-12-16")]);
    // Tuesday keeps its own event; Monday's event now shows Wednesday.
    expect(after[taskWorkdayKey(10, "2026-12-15")].externalEventId).toBe(ids[1]);
    expect(after[taskWorkdayKey(10, "2026-12-16")].externalEventId).toBe(ids[0]);
    expect(world.events.get(ids[0] as string)?.payload.startDate).toBe("2026-12-16T08:00:00[America/New_York]");
  });

  it("reuses the one all-day event of a task for its first work day", async () => {
    const world = fakeWorld(PROJECT, [FRAME]);
    const allDay = world.seedEvent(CAL_A, "Frame (all day)");
    Object.assign(world.item(10), { apple_event_id: allDay, apple_calendar_id: CAL_A, calendar_sync_hash: "0badc0de" });
    expect(await world.sync()).toEqual({ successes: 2, failures: [] });
    expect(world.map()[taskWorkdayKey(10, "2026-12-14")].externalEventId).toBe(allDay);
    expect(world.log.filter((line) => line.startsWith("create"))).toEqual(["create 2026-12-15T08:00:00[America/New_York]"]);
    expect(world.item(10).apple_event_id).toBe(allDay);
  });

  it("deletes stale entries once per event, after the new map is stored, and counts what was deleted", async () => {
    const world = fakeWorld(PROJECT, [INSPECTION]);
    const gone = world.seedEvent(CAL_A);
    const milestone = world.seedEvent(CAL_A);
    const orphan = world.seedEvent(CAL_A);
    world.project().calendar_sync_state = JSON.stringify({
      "deleted_item:40": { externalEventId: gone, title: "Old walkthrough", date: "2026-12-01" },
      [`deleted_item:calendar_cleanup:${encodeURIComponent(gone)}`]: { externalEventId: gone, title: "Old walkthrough" },
      estimated_finish: { externalEventId: milestone, title: "" },
      [taskWorkdayKey(77, "2026-12-02")]: { externalEventId: orphan, title: "Removed task" },
      "deleted_item:41": { externalEventId: "", title: "Never written" },
    });
    expect(await world.sync()).toEqual({ successes: 4, failures: [] });
    expect(world.log.filter((line) => line.startsWith("delete")).length).toBe(3);
    // Deletions come after the first store of the map, which still listed them.
    expect(world.log.indexOf("project")).toBeLessThan(world.log.findIndex((line) => line.startsWith("delete")));
    expect(world.map()).toEqual({});
    expect(world.project().calendar_synced_at).toBe(NOW);
  });

  it("keeps a failed stale deletion with its error and leaves the last synced time alone", async () => {
    const world = fakeWorld({ ...PROJECT, calendar_synced_at: "2026-12-01T00:00:00.000Z" }, [INSPECTION]);
    const milestone = world.seedEvent(CAL_A);
    world.project().calendar_sync_state = JSON.stringify({ start_date: { externalEventId: milestone, title: "" } });
    world.operations.deleteEvent = async () => ({ deleted: false, missing: false });
    const result = await world.sync();
    expect(result).toEqual({ successes: 1, failures: ["Project Start: The linked calendar event could not be deleted."] });
    expect(world.map().start_date).toMatchObject({
      externalEventId: milestone,
      error: "The linked calendar event could not be deleted.",
    });
    expect(world.project().calendar_synced_at).toBe("2026-12-01T00:00:00.000Z");
  });

  it.each([
    ["answers missing", { on: "update-missing" as const }],
    ["fails with the not-found text", { on: "update" as const, message: "Linked Apple Calendar event could not be found." }],
  ])("creates a new event and deletes the old id when an update %s", async (_name, fault) => {
    const world = fakeWorld(PROJECT, [INSPECTION]);
    await world.sync();
    const old = world.item(11).apple_event_id as string;
    Object.assign(world.item(11), { title: "Final inspection" });
    const faulty = fakeWorld(world.project(), world.items(), [{ ...fault, id: old } as Fault]);
    faulty.events.set(old, world.events.get(old)!);
    expect(await faulty.sync()).toEqual({ successes: 1, failures: [] });
    expect(faulty.item(11).apple_event_id).not.toBe(old);
    expect(faulty.events.has(old)).toBe(false);
    expect(faulty.events.get(faulty.item(11).apple_event_id as string)?.payload.title).toBe("Hillside Deck: Final inspection");
  });

  it("passes on other update failures as the item's failure and keeps its link", async () => {
    const world = fakeWorld(PROJECT, [INSPECTION]);
    await world.sync();
    const old = world.item(11).apple_event_id;
    Object.assign(world.item(11), { title: "Final inspection" });
    const faulty = fakeWorld(world.project(), world.items(), [{ on: "update", message: "Google did not answer." }]);
    expect(await faulty.sync()).toEqual({ successes: 0, failures: ["Final inspection: Google did not answer."] });
    expect(faulty.item(11)).toMatchObject({ apple_event_id: old, calendar_sync_error: "Google did not answer." });
  });

  it("records a failed work day under the task and its date, and the task's error joins them", async () => {
    const world = fakeWorld(PROJECT, [FRAME], [{ on: "create", id: "2026-12-15T08:00:00[America/New_York]" }]);
    expect(await world.sync()).toEqual({ successes: 1, failures: ["Frame (2026-12-15): Google refused the event."] });
    expect(world.map()[taskWorkdayKey(10, "2026-12-15")]).toMatchObject({
      externalEventId: "",
      calendarId: CAL_A,
      error: "Google refused the event.",
      signature: workdayEventSignature(FRAME, taskWorkdayEvents(FRAME, "America/New_York")[1]),
    });
    expect(world.item(10)).toMatchObject({
      calendar_sync_error: "Frame (2026-12-15): Google refused the event.",
      apple_event_id: null,
    });
    expect(world.project().calendar_synced_at).toBeNull();
    // The next run retries the failed day only.
    world.log.length = 0;
    expect(await world.sync()).toEqual({ successes: 1, failures: [] });
    expect(world.item(10).calendar_sync_error).toBeNull();
  });

  it("moves every event to a new destination: create there, store, then delete the old ones", async () => {
    const world = fakeWorld(PROJECT, [FRAME, INSPECTION]);
    await world.sync(CAL_A);
    const oldIds = [...world.events.keys()];
    world.log.length = 0;
    expect(await world.sync(CAL_B)).toEqual({ successes: 3, failures: [] });
    expect([...world.events.values()].every((event) => event.calendar === CAL_B)).toBe(true);
    expect(oldIds.some((id) => world.events.has(id))).toBe(false);
    const firstDelete = world.log.findIndex((line) => line.startsWith("delete"));
    expect(world.log.indexOf("project")).toBeLessThan(firstDelete);
    expect(world.log.lastIndexOf("create 2026-12-16T09:30:00[America/New_York]")).toBeLessThan(firstDelete);
    expect(Object.values(world.map()).every((entry) => entry.calendarId === CAL_B)).toBe(true);
  });

  it("a switch with one failure removes the run's new events and keeps every old link", async () => {
    const world = fakeWorld(PROJECT, [FRAME, INSPECTION]);
    await world.sync(CAL_A);
    const before = { project: world.project().calendar_sync_state, items: structuredClone(world.items()) };
    const oldIds = [...world.events.keys()];
    const faulty = fakeWorld(world.project(), world.items(), [{ on: "create", id: "2026-12-16T09:30:00[America/New_York]" }]);
    for (const id of oldIds) faulty.events.set(id, world.events.get(id)!);
    const result = await faulty.sync(CAL_B);
    expect(result).toEqual({ successes: 0, failures: ["Inspection: Google refused the event."] });
    expect([...faulty.events.keys()].sort()).toEqual([...oldIds].sort());
    expect(faulty.project().calendar_sync_state).toBe(before.project);
    expect(faulty.items().map((item) => item.apple_event_id)).toEqual(before.items.map((item) => item.apple_event_id));
  });

  it("rolls the item links and the map back when storing the links fails, and removes the new events", async () => {
    const world = fakeWorld(PROJECT, [FRAME, INSPECTION], [{ on: "updateItem" }]);
    const result = await world.sync();
    expect(result.successes).toBe(0);
    expect(result.failures).toEqual(["Calendar link persistence failed: Error: Item link could not be saved."]);
    expect(world.events.size).toBe(0);
    expect(world.project().calendar_sync_state).toBeNull();
    expect(world.project().calendar_synced_at).toBeNull();
    expect(world.items().map((item) => item.apple_event_id)).toEqual([null, null]);
  });
});

describe("removeProjectCalendarEvents", () => {
  it("deletes each linked event once, clears the links and keeps what failed with its error", async () => {
    const world = fakeWorld(PROJECT, []);
    const kept = world.seedEvent(CAL_A);
    const shared = world.seedEvent(CAL_A);
    const undated = world.seedEvent(CAL_A);
    const items = [
      { ...FRAME, apple_event_id: shared, apple_calendar_id: CAL_A, calendar_sync_hash: "x" },
      { ...INSPECTION, apple_event_id: kept, apple_calendar_id: CAL_A },
      // A dated item whose date was cleared still has its event.
      { ...INSPECTION, id: 13, item_date: null, title: "Cleared", apple_event_id: undated, apple_calendar_id: CAL_A },
    ];
    const project = {
      ...PROJECT,
      calendar_synced_at: NOW,
      calendar_sync_state: JSON.stringify({
        [taskWorkdayKey(10, "2026-12-14")]: { externalEventId: shared, title: "Frame" },
        estimated_finish: { externalEventId: kept, title: "" },
        "deleted_item:50": { externalEventId: "", title: "Nothing" },
      }),
    };
    const failing = fakeWorld(project, items, [{ on: "delete", id: kept, message: "Google did not answer." }]);
    for (const id of [kept, shared, undated]) failing.events.set(id, world.events.get(id)!);
    const result = await removeProjectCalendarEvents(failing.project(), failing.items(), failing.operations);
    expect(result).toEqual({
      successes: 2,
      failures: ["Inspection: Google did not answer.", "Estimated Finish: Google did not answer."],
    });
    expect(failing.log.filter((line) => line.startsWith("delete")).length).toBe(3);
    expect([...failing.events.keys()]).toEqual([kept]);
    expect(failing.item(10)).toMatchObject({
      apple_event_id: null,
      apple_calendar_id: null,
      calendar_sync_hash: null,
      calendar_sync_error: null,
    });
    expect(failing.item(13).apple_event_id).toBeNull();
    expect(failing.item(11)).toMatchObject({ apple_event_id: kept, calendar_sync_error: "Google did not answer." });
    expect(failing.map()).toEqual({ estimated_finish: { externalEventId: kept, title: "", error: "Google did not answer." } });
    expect(failing.project().calendar_synced_at).toBe(NOW);

    const retry = await removeProjectCalendarEvents(failing.project(), failing.items(), failing.operations);
    expect(retry).toEqual({ successes: 1, failures: [] });
    expect(failing.project()).toMatchObject({ calendar_sync_state: null, calendar_synced_at: null });
  });
});
