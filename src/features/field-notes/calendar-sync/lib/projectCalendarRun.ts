/**
 * What a project's calendar synchronisation writes and where its links live:
 * a dated item's one event is linked on the item; a scheduled task's work days
 * are linked in the project's map, where a day the task no longer has lends
 * its event to a new day. The run itself is the calendar's: nothing of the
 * project's records is written until its batch finishes.
 */
import {
  runCalendarSync,
  type RecordLinkPlace,
  type SpareLink,
  type SyncLink,
  type SyncOperations,
  type SyncRunSummary,
  type SyncStateMap,
  type WantedGroup,
  type WrittenLink,
} from "@/features/calendar/sync/engine";
import type { NativeCalendarEventPayload } from "@/features/calendar/sync/calendarSynchronization";
import { errorText } from "@/lib/errorText";
import { DEFAULT_BUSINESS_TIMEZONE } from "@/lib/businessTimezone";
import type { Project, ProjectChanges, ProjectItem, ProjectItemChanges } from "@/records/projects";
import {
  TASK_WORKDAY_PREFIX,
  calendarEventForItem,
  isStaleSyncKey,
  isTask,
  itemCalendarSignature,
  readSyncState,
  syncKeyLabel,
  syncStateText,
  taskIdOfSyncKey,
  taskWorkdayEvents,
  taskWorkdayKey,
  workdayEventSignature,
  type ItemCalendarEvent,
  type ProjectCalendarSyncEntry,
} from "./projectCalendarEvents";

export const OPERATION_FAILED = "Native calendar operation failed.";

export interface ProjectCalendarOperations extends SyncOperations {
  updateItem(itemId: number, changes: ProjectItemChanges): Promise<unknown>;
  updateProject(projectId: number, changes: ProjectChanges): Promise<unknown>;
  now?(): string;
}

export interface CalendarBusiness {
  name: string;
  timezone?: string | null;
  work_days?: readonly unknown[] | null;
  hours_per_workday?: unknown;
}

type LinkFields = Pick<
  ProjectItem,
  "apple_event_id" | "apple_calendar_id" | "calendar_synced_at" | "calendar_sync_error" | "calendar_sync_hash"
>;

function linkOf(item: ProjectItem): LinkFields {
  const { apple_event_id, apple_calendar_id, calendar_synced_at, calendar_sync_error, calendar_sync_hash } = item;
  return { apple_event_id, apple_calendar_id, calendar_synced_at, calendar_sync_error, calendar_sync_hash };
}

/** The link an item keeps on its own fields. */
function linkOnItem(item: ProjectItem): SyncLink {
  return {
    externalEventId: item.apple_event_id,
    calendarId: item.apple_calendar_id,
    signature: item.calendar_sync_hash,
    error: item.calendar_sync_error,
  };
}

/** Whether a stored map still holds something a later run must finish. */
function needsFollowUp(state: SyncStateMap, taskIds: ReadonlySet<number>): boolean {
  return Object.entries(state).some(([key, entry]) => Boolean(entry?.error) || isStaleSyncKey(key, taskIds));
}

/** The events of a project's items and where their links live, for one run into `destinationId`. */
function projectGroups(
  project: Project,
  items: readonly ProjectItem[],
  business: CalendarBusiness,
  destinationId: string,
  previous: Record<string, ProjectCalendarSyncEntry>,
  links: { change(itemId: number, changes: ProjectItemChanges): void; now(): string },
): WantedGroup[] {
  const zone = business.timezone || DEFAULT_BUSINESS_TIMEZONE;
  const layout = [zone, business.work_days, business.hours_per_workday] as const;
  const payload =
    (item: ProjectItem, event: Pick<ItemCalendarEvent, "allDay" | "startDate" | "endDate">) =>
    (externalEventId: string | null): NativeCalendarEventPayload => ({
      calendarId: destinationId,
      externalEventId,
      title: `${project.name}: ${item.title}`,
      notes: item.notes ?? "",
      allDay: event.allDay,
      startDate: event.startDate,
      endDate: event.endDate,
      timezone: zone,
      recurrenceRule: null,
    });

  const itemPlace = (item: ProjectItem): RecordLinkPlace => ({
    link: linkOnItem(item),
    store: (link) =>
      links.change(item.id, {
        apple_event_id: link.externalEventId,
        apple_calendar_id: link.calendarId,
        calendar_synced_at: links.now(),
        calendar_sync_error: null,
        calendar_sync_hash: link.signature,
      }),
    restore: () => links.change(item.id, linkOf(item)),
    fail: (link) => links.change(item.id, { calendar_sync_error: link.error }),
  });

  const taskGroup = (task: ProjectItem, days: readonly ItemCalendarEvent[]): WantedGroup => {
    const currentKeys = new Set(days.map((day) => taskWorkdayKey(task.id, day.workDate as string)));
    const ownKeys = Object.keys(previous)
      .filter((key) => key.startsWith(TASK_WORKDAY_PREFIX) && taskIdOfSyncKey(key) === task.id)
      .sort();
    const spares: SpareLink[] = ownKeys.filter((key) => !currentKeys.has(key)).map((key) => ({ key, entry: previous[key] }));
    // A task last written as one all-day event lends that event to its first new day.
    if (task.apple_event_id && !ownKeys.some((key) => previous[key].externalEventId === task.apple_event_id)) {
      spares.unshift({ key: "", entry: linkOnItem(task) });
    }
    const events = days.map((day) => {
      const date = day.workDate as string;
      return {
        label: `${task.title} (${date})`,
        signature: workdayEventSignature(task, day),
        payload: payload(task, day),
        place: {
          key: taskWorkdayKey(task.id, date),
          entry: (link: WrittenLink): ProjectCalendarSyncEntry => ({
            kind: "task_workday",
            taskId: task.id,
            date,
            externalEventId: link.externalEventId,
            calendarId: link.calendarId ?? destinationId,
            signature: link.signature,
            error: link.error,
            title: task.title,
          }),
        },
      };
    });
    // The task's own link names its first day's event; its error joins the days' failures.
    const done = (failures: readonly string[], state: SyncStateMap) => {
      const first = state[events[0].place.key];
      const signature = itemCalendarSignature(task, undefined, ...layout);
      if (failures.length > 0) {
        links.change(task.id, { calendar_sync_error: failures.join(" ") });
      } else if (first?.externalEventId && signature) {
        const stored =
          task.apple_event_id === first.externalEventId &&
          task.apple_calendar_id === destinationId &&
          task.calendar_sync_hash === signature &&
          task.calendar_sync_error === null;
        if (!stored)
          itemPlace(task).store({ externalEventId: first.externalEventId, calendarId: destinationId, signature, error: null });
      }
    };
    return { events, spares, done };
  };

  return items.flatMap((item): WantedGroup[] => {
    const days = isTask(item) ? taskWorkdayEvents(item, ...layout) : [];
    if (days.length > 0) return [taskGroup(item, days)];
    const event = calendarEventForItem(item, ...layout);
    const signature = event && itemCalendarSignature(item, event, ...layout);
    if (!event || !signature) return [];
    return [{ events: [{ label: item.title, signature, payload: payload(item, event), place: itemPlace(item) }] }];
  });
}

/**
 * One synchronisation of a project's dated items into a destination. New
 * events are created at once; the map, then the item links, then the
 * deletions of old events follow at the end, and a failure in storing them
 * puts everything back.
 */
export function syncProjectCalendar(
  project: Project,
  items: readonly ProjectItem[],
  business: CalendarBusiness,
  destinationId: string,
  operations: ProjectCalendarOperations,
): Promise<SyncRunSummary> {
  const previous = readSyncState(project.calendar_sync_state);
  const keptSyncedAt = project.calendar_synced_at;
  const snapshots = new Map(items.map((item) => [item.id, linkOf(item)]));
  const taskIds = new Set(items.filter(isTask).map((item) => item.id));
  const now = operations.now ?? (() => new Date().toISOString());
  // The items' link changes, merged per item in the order first touched: sent once the map is stored.
  const itemChanges = new Map<number, ProjectItemChanges>();
  const change = (itemId: number, changes: ProjectItemChanges) =>
    void itemChanges.set(itemId, { ...itemChanges.get(itemId), ...changes });
  let syncedAt: string | undefined;

  const groups = projectGroups(project, items, business, destinationId, previous, { change, now });
  return runCalendarSync(
    {
      previous,
      destinationId,
      businessName: business.name,
      isStale: (key) => isStaleSyncKey(key, taskIds),
      groups,
      failureMessage: (failure) => errorText(failure, OPERATION_FAILED),
    },
    {
      operations,
      recordLinks: items.map(linkOnItem),
      cleanupEntry: (eventId) => {
        const item = items.find((entry) => entry.apple_event_id === eventId);
        const key = Object.keys(previous).find((name) => previous[name].externalEventId === eventId);
        return {
          date: item?.scheduled_start ?? "",
          externalEventId: eventId,
          calendarId: item?.apple_calendar_id ?? destinationId,
          title: item?.title ?? syncKeyLabel(key ?? ""),
        };
      },
      persistState: async (state, pass) => {
        const changes: ProjectChanges = { calendar_sync_state: syncStateText(state) };
        if (pass.failures.length === 0 && !needsFollowUp(state, taskIds)) changes.calendar_synced_at = syncedAt ??= now();
        if (state === previous) changes.calendar_synced_at = keptSyncedAt;
        await operations.updateProject(project.id, changes);
      },
      afterPersist: async () => {
        for (const [itemId, changes] of itemChanges) await operations.updateItem(itemId, changes);
      },
      rollback: async () => {
        for (const itemId of itemChanges.keys()) {
          const snapshot = snapshots.get(itemId);
          if (snapshot) await operations.updateItem(itemId, snapshot);
        }
      },
    },
  );
}
