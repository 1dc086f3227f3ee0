/**
 * What a project's items look like as external calendar events, the
 * signatures that tell whether a written copy is still current, the keys of
 * the project's synchronisation map and how many changes a run would write.
 * Pure: the same inputs always give the same events and signatures, because
 * the stored signatures are compared against them on every render.
 */
import { syncSignature } from "@/features/calendar/sync/syncSignature";
import { DEFAULT_BUSINESS_TIMEZONE } from "@/lib/businessTimezone";
import { addMinutesToWallClock, type WallClockTime } from "@/lib/dates";
import { readHours } from "@/lib/taskHours";
import { groupBy } from "@/lib/groupBy";
import type { Project, ProjectItem } from "@/records/projects";
import { workdayAllocations } from "../../lib/workdayAllocations";

export { markDeletedItemCleanup } from "./markDeletedItemCleanup";

export const TASK_WORKDAY_PREFIX = "task_workday:";
export const DELETED_ITEM_PREFIX = "deleted_item:";
/** Milestone events of an earlier scheme: only ever deleted. */
export const LEGACY_MILESTONE_KEYS: readonly string[] = ["start_date", "estimated_finish", "actual_finish"];
export const DEFAULT_TASK_EVENT_TIME = "08:00";

const MILESTONE_LABELS: Record<string, string> = {
  start_date: "Project Start",
  estimated_finish: "Estimated Finish",
  actual_finish: "Actual Finish",
};

export interface ProjectCalendarSyncEntry {
  externalEventId?: string | null;
  calendarId?: string | null;
  error?: string | null;
  title?: string;
  kind?: "task_workday";
  taskId?: number;
  date?: string;
  signature?: string | null;
  [field: string]: unknown;
}

export type ProjectCalendarSyncState = Record<string, ProjectCalendarSyncEntry>;

export interface ItemCalendarEvent {
  startDate: string;
  endDate: string;
  time: string | null;
  allDay: boolean;
  workDate: string | null;
  allocatedHours: number | null;
}

/** The map of a stored text; a missing, empty or unreadable text (or entry) reads as nothing. */
export function readSyncState(text: string | null | undefined): ProjectCalendarSyncState {
  if (!text) return {};
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return {};
  }
  if (!parsed || typeof parsed !== "object" || Array.isArray(parsed)) return {};
  const state: ProjectCalendarSyncState = {};
  for (const [key, entry] of Object.entries(parsed)) {
    // Parsed objects are fresh: no copy needed before a caller changes them.
    if (entry && typeof entry === "object" && !Array.isArray(entry)) state[key] = entry as ProjectCalendarSyncEntry;
  }
  return state;
}

/** The stored text of a map; null for an empty one. */
export function syncStateText(state: ProjectCalendarSyncState): string | null {
  return Object.keys(state).length === 0 ? null : JSON.stringify(state);
}

export function taskWorkdayKey(taskId: number, date: string): string {
  return `${TASK_WORKDAY_PREFIX}${taskId}:${date}`;
}

/** The task id of a "task_workday:<id>:<date>" key, else null. */
export function taskIdOfSyncKey(key: string): number | null {
  if (!key.startsWith(TASK_WORKDAY_PREFIX)) return null;
  const rest = key.slice(TASK_WORKDAY_PREFIX.length);
  const end = rest.indexOf(":");
  const digits = end < 0 ? rest : rest.slice(0, end);
  return /^\d+$/.test(digits) ? Number(digits) : null;
}

export function syncKeyLabel(key: string): string {
  return MILESTONE_LABELS[key] ?? "Calendar event";
}

/** Clean-up entries, milestone entries and the days of tasks the project no longer has. */
export function isStaleSyncKey(key: string, taskIds: ReadonlySet<number>): boolean {
  if (key.startsWith(DELETED_ITEM_PREFIX) || LEGACY_MILESTONE_KEYS.includes(key)) return true;
  if (!key.startsWith(TASK_WORKDAY_PREFIX)) return false;
  const taskId = taskIdOfSyncKey(key);
  return taskId === null || !taskIds.has(taskId);
}

export function isTask(item: Pick<ProjectItem, "category">): boolean {
  return item.category === "project_tasks";
}

/** The zone, work days and hours per work day an item's events are laid out with. */
export interface CalendarLayout {
  timezone?: string | null;
  workDays?: readonly unknown[] | null;
  hoursPerWorkday?: unknown;
}

export function layoutOf(
  business: { timezone?: string | null; work_days?: readonly unknown[] | null; hours_per_workday?: unknown } | null | undefined,
): CalendarLayout {
  return { timezone: business?.timezone, workDays: business?.work_days, hoursPerWorkday: business?.hours_per_workday };
}

function zoneOf(layout: CalendarLayout): string {
  return layout.timezone || DEFAULT_BUSINESS_TIMEZONE;
}

function zoned(date: string, clock: string, zone: string): string {
  return `${date}T${clock}:00[${zone}]`;
}

/**
 * The wall-clock date and time the hours after a start reach, as plain
 * calendar arithmetic: no daylight-saving correction, past midnight rolls to
 * the next date. Fractions of a minute round to the nearest minute (half a
 * minute up); the stored signatures depend on this, so it must never change.
 */
export function addHoursToWallClock(date: string, clock: string, hours: number): WallClockTime {
  return addMinutesToWallClock(date, clock, Math.round(hours * 60));
}

type TaskFields = Pick<
  ProjectItem,
  | "category"
  | "item_time"
  | "estimated_hours"
  | "scheduled_start"
  | "scheduled_finish"
  | "manual_start"
  | "scheduled_workday_allocations"
>;

/** One timed event per work-day allocation of a scheduled task. */
export function taskWorkdayEvents(
  task: TaskFields,
  timezone?: string | null,
  workDays?: readonly unknown[] | null,
  hoursPerWorkday?: unknown,
): ItemCalendarEvent[] {
  if (!task.scheduled_start) return [];
  const zone = zoneOf({ timezone });
  const time = task.item_time || DEFAULT_TASK_EVENT_TIME;
  const clock = time.slice(0, 5);
  return workdayAllocations(task, workDays, hoursPerWorkday).map(({ date, hours }) => {
    const allocated = readHours(hours) ?? 0;
    const end = addHoursToWallClock(date, clock, allocated);
    return {
      startDate: zoned(date, clock, zone),
      endDate: zoned(end.date, end.clock, zone),
      time,
      allDay: false,
      workDate: date,
      allocatedHours: allocated,
    };
  });
}

type EventFields = TaskFields & Pick<ProjectItem, "item_date">;

/** Every event of an item: a dated timeline item's one, a scheduled task's work days (or one all-day span). */
export function calendarEventsForItem(
  item: EventFields,
  timezone?: string | null,
  workDays?: readonly unknown[] | null,
  hoursPerWorkday?: unknown,
): ItemCalendarEvent[] {
  if (item.category === "timeline") {
    if (!item.item_date) return [];
    if (!item.item_time) {
      return [
        { startDate: item.item_date, endDate: item.item_date, time: null, allDay: true, workDate: null, allocatedHours: null },
      ];
    }
    const at = zoned(item.item_date, item.item_time.slice(0, 5), zoneOf({ timezone }));
    return [{ startDate: at, endDate: at, time: item.item_time, allDay: false, workDate: null, allocatedHours: null }];
  }
  if (isTask(item) && item.scheduled_start) {
    const days = taskWorkdayEvents(item, timezone, workDays, hoursPerWorkday);
    if (days.length > 0) return days;
    const start = item.scheduled_start;
    return [
      {
        startDate: start,
        endDate: item.scheduled_finish || start,
        time: null,
        allDay: true,
        workDate: null,
        allocatedHours: null,
      },
    ];
  }
  return [];
}

export function calendarEventForItem(
  item: EventFields,
  timezone?: string | null,
  workDays?: readonly unknown[] | null,
  hoursPerWorkday?: unknown,
): ItemCalendarEvent | null {
  return calendarEventsForItem(item, timezone, workDays, hoursPerWorkday)[0] ?? null;
}

export function calendarSignature(title: string, dates: string, time: string | null, notes: string | null): string {
  return syncSignature([title, dates, time ?? "", notes ?? ""].join("|"));
}

function datesText(event: ItemCalendarEvent): string {
  return `${event.startDate}|${event.endDate}|${event.allocatedHours ?? ""}`;
}

type SignedItem = EventFields & Pick<ProjectItem, "title" | "notes">;

export function workdayEventSignature(item: Pick<ProjectItem, "title" | "notes">, event: ItemCalendarEvent): string {
  return calendarSignature(item.title, datesText(event), event.time, item.notes);
}

/** The signature of everything an item's events show; null when it has none. */
export function itemCalendarSignature(
  item: SignedItem,
  event?: ItemCalendarEvent | null,
  timezone?: string | null,
  workDays?: readonly unknown[] | null,
  hoursPerWorkday?: unknown,
): string | null {
  const events = calendarEventsForItem(item, timezone, workDays, hoursPerWorkday);
  if (isTask(item)) {
    if (events.length === 0) return null;
    const time = (event ?? events[0]).time;
    return calendarSignature(item.title, events.map(datesText).join(";"), time, item.notes);
  }
  const shown = event ?? events[0] ?? null;
  if (!shown) return null;
  return calendarSignature(item.title, item.item_date ?? "", shown.time, item.notes);
}

/** The entries of each task's days, by task id, in key order. */
function taskEntriesById(state: ProjectCalendarSyncState): Map<number, string[]> {
  return groupBy(Object.keys(state).sort(), (key) => taskIdOfSyncKey(key) ?? undefined);
}

/**
 * How many writes and deletions the next run would make, from the stored map
 * and links alone (the provider is never asked).
 */
export function countPendingCalendarChanges(
  project: Pick<Project, "calendar_sync_state">,
  items: readonly ProjectItem[],
  destinationId: string | null | undefined,
  timezone?: string | null,
  workDays?: readonly unknown[] | null,
  hoursPerWorkday?: unknown,
): number {
  const state = readSyncState(project.calendar_sync_state);
  const taskIds = new Set(items.filter(isTask).map((item) => item.id));
  const stale = new Set<string>();
  for (const [key, entry] of Object.entries(state)) {
    if (entry.externalEventId && isStaleSyncKey(key, taskIds)) stale.add(entry.externalEventId);
  }
  let pending = stale.size;
  const byTask = taskEntriesById(state);
  const destination = destinationId || null;
  for (const item of items) {
    const days = isTask(item) ? taskWorkdayEvents(item, timezone, workDays, hoursPerWorkday) : [];
    if (days.length > 0) {
      const currentKeys = new Set<string>();
      for (const day of days) {
        const key = taskWorkdayKey(item.id, day.workDate as string);
        currentKeys.add(key);
        const entry = state[key];
        if (
          !entry ||
          !entry.externalEventId ||
          entry.calendarId !== destination ||
          entry.error ||
          entry.signature !== workdayEventSignature(item, day)
        ) {
          pending += 1;
        }
      }
      for (const key of byTask.get(item.id) ?? []) if (!currentKeys.has(key)) pending += 1;
      continue;
    }
    const event = calendarEventForItem(item, timezone, workDays, hoursPerWorkday);
    if (!event) continue;
    if (
      !destination ||
      !item.apple_event_id ||
      item.apple_calendar_id !== destination ||
      item.calendar_sync_error ||
      item.calendar_sync_hash !== itemCalendarSignature(item, event, timezone, workDays, hoursPerWorkday)
    ) {
      pending += 1;
    }
  }
  return pending;
}

export type ItemCalendarChip = "Calendar sync failed" | "Calendar synced" | "Calendar pending";

/** The chip of an item that has an event, or null for one that has none. */
export function itemCalendarChip(item: ProjectItem, layout: CalendarLayout): ItemCalendarChip | null {
  const event = calendarEventForItem(item, layout.timezone, layout.workDays, layout.hoursPerWorkday);
  if (!event) return null;
  if (item.calendar_sync_error) return "Calendar sync failed";
  const signature = itemCalendarSignature(item, event, layout.timezone, layout.workDays, layout.hoursPerWorkday);
  return item.apple_event_id && item.calendar_sync_hash === signature ? "Calendar synced" : "Calendar pending";
}
