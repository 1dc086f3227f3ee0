/**
 * A project's synchronisation run and the removal of its linked events. Both
 * take their operations as inputs: the page passes the real calendar and
 * project writes, tests pass fakes. A run writes nothing of the project's
 * own records until its batch finishes; the removal writes as it goes.
 */
import { CalendarSyncBatch, type SyncRunSummary, type SyncStateMap } from "@/features/calendar/sync/calendarSyncBatch";
import {
  CalendarProviderSwitchRollbackError,
  failureMessage,
  needsExternalReplacement,
  replaceExternalEvent,
  type ExternalDeleteResult,
  type ExternalEventResult,
  type NativeCalendarEventPayload,
} from "@/features/calendar/sync/calendarSynchronization";
import { NOT_DELETED_MESSAGE } from "@/features/calendar/sync/externalEvents";
import { DEFAULT_BUSINESS_TIMEZONE } from "@/lib/businessTimezone";
import type { Project, ProjectChanges, ProjectItem, ProjectItemChanges } from "@/records/projects";
import {
  DELETED_ITEM_PREFIX,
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
  type ProjectCalendarSyncState,
} from "./projectCalendarEvents";

export const OPERATION_FAILED = "Native calendar operation failed.";
export const DELETE_FAILED = "Native calendar delete failed.";
export const LINKED_EVENT_NOT_FOUND = "Linked Apple Calendar event could not be found.";

export interface ProjectCalendarOperations {
  deleteEvent(eventId: string, counted?: boolean): Promise<ExternalDeleteResult>;
  updateEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult>;
  upsertEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult>;
  updateItem(itemId: number, changes: ProjectItemChanges): Promise<unknown>;
  updateProject(projectId: number, changes: ProjectChanges): Promise<unknown>;
  now?(): string;
}

export type RemovalOperations = Pick<ProjectCalendarOperations, "deleteEvent" | "updateItem" | "updateProject">;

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

const CLEARED_LINK: LinkFields = {
  apple_event_id: null,
  apple_calendar_id: null,
  calendar_synced_at: null,
  calendar_sync_error: null,
  calendar_sync_hash: null,
};

function linkOf(item: ProjectItem): LinkFields {
  const { apple_event_id, apple_calendar_id, calendar_synced_at, calendar_sync_error, calendar_sync_hash } = item;
  return { apple_event_id, apple_calendar_id, calendar_synced_at, calendar_sync_error, calendar_sync_hash };
}

/** Deletes and throws unless the answer says the event is gone. */
async function deleteOrThrow(deleteEvent: ProjectCalendarOperations["deleteEvent"], id: string, counted: boolean): Promise<void> {
  const answer = await deleteEvent(id, counted);
  if (!answer.deleted && !answer.missing) throw new Error(NOT_DELETED_MESSAGE);
}

function messageOf(failure: unknown, fallback: string): string {
  const message =
    failure instanceof Error ? failure.message : failure === undefined || failure === null ? "" : failureMessage(failure);
  return message || fallback;
}

/** Deletes the stale entries' events, once per event; what failed stays with its error. */
export async function cleanupStaleSyncEntries(
  state: ProjectCalendarSyncState,
  deleteEvent: ProjectCalendarOperations["deleteEvent"],
  taskIds: ReadonlySet<number>,
): Promise<SyncRunSummary> {
  const summary: SyncRunSummary = { successes: 0, failures: [] };
  const groups = new Map<string, string[]>();
  for (const [key, entry] of Object.entries(state)) {
    if (!isStaleSyncKey(key, taskIds)) continue;
    if (!entry.externalEventId) {
      delete state[key];
      continue;
    }
    groups.set(entry.externalEventId, [...(groups.get(entry.externalEventId) ?? []), key]);
  }
  for (const [eventId, keys] of groups) {
    try {
      await deleteOrThrow(deleteEvent, eventId, true);
      for (const key of keys) delete state[key];
      summary.successes += 1;
    } catch (failure) {
      const message = messageOf(failure, DELETE_FAILED);
      for (const key of keys) state[key] = { ...state[key], error: message };
      summary.failures.push(`${state[keys[0]].title || syncKeyLabel(keys[0])}: ${message}`);
    }
  }
  return summary;
}

/** Updates in place; an event that is gone is created anew and the old id deleted (uncounted). */
export async function upsertOrRecreateEvent(
  payload: NativeCalendarEventPayload,
  operations: ProjectCalendarOperations,
): Promise<ExternalEventResult> {
  if (!payload.externalEventId) return operations.upsertEvent(payload);
  try {
    const answer = await operations.updateEvent(payload);
    if (!answer.missing) return answer;
  } catch (failure) {
    if (!(failure instanceof Error) || failure.message !== LINKED_EVENT_NOT_FOUND) throw failure;
  }
  const created = await operations.upsertEvent({ ...payload, externalEventId: null });
  if (!created.missing && created.externalEventId && created.destinationCalendarId === payload.calendarId) {
    await operations.deleteEvent(payload.externalEventId, false);
  }
  return created;
}

export function assertDestinationPreserved(result: ExternalEventResult, destinationId: string, businessName: string): void {
  if (result.destinationCalendarId !== destinationId) {
    throw new Error(`Calendar Synchronization did not preserve the ${businessName} destination assignment.`);
  }
}

interface PassContext {
  project: Project;
  business: CalendarBusiness;
  destinationId: string;
  zone: string;
  operations: ProjectCalendarOperations;
  now: () => string;
  state: ProjectCalendarSyncState;
}

function payloadOf(
  context: PassContext,
  item: ProjectItem,
  event: Pick<ItemCalendarEvent, "allDay" | "startDate" | "endDate">,
  eventId: string | null,
): NativeCalendarEventPayload {
  return {
    calendarId: context.destinationId,
    externalEventId: eventId || null,
    title: `${context.project.name}: ${item.title}`,
    notes: item.notes ?? "",
    allDay: event.allDay,
    startDate: event.startDate,
    endDate: event.endDate,
    timezone: context.zone,
    recurrenceRule: null,
  };
}

async function syncSingleEvent(context: PassContext, item: ProjectItem, summary: SyncRunSummary): Promise<void> {
  const { business, destinationId, zone, operations } = context;
  const event = calendarEventForItem(item, zone, business.work_days, business.hours_per_workday);
  const signature = event && itemCalendarSignature(item, event, zone, business.work_days, business.hours_per_workday);
  if (!event || !signature) return;
  const unchanged =
    Boolean(item.apple_event_id) &&
    item.apple_calendar_id === destinationId &&
    !item.calendar_sync_error &&
    item.calendar_sync_hash === signature;
  const payload = payloadOf(context, item, event, item.apple_event_id);
  const linkFor = (result: ExternalEventResult): ProjectItemChanges => ({
    apple_event_id: result.externalEventId,
    apple_calendar_id: result.destinationCalendarId,
    calendar_synced_at: context.now(),
    calendar_sync_error: null,
    calendar_sync_hash: signature,
  });
  try {
    let result: ExternalEventResult;
    const replacing = needsExternalReplacement(payload, item.apple_calendar_id);
    if (replacing) {
      result = await replaceExternalEvent(payload, {
        createEvent: operations.upsertEvent,
        persistReplacement: async (answer) => void (await operations.updateItem(item.id, linkFor(answer))),
        restorePrevious: async () => void (await operations.updateItem(item.id, linkOf(item))),
        deleteEvent: (id) => operations.deleteEvent(id, false),
      });
    } else {
      result = await upsertOrRecreateEvent(payload, operations);
    }
    assertDestinationPreserved(result, destinationId, business.name);
    if (!replacing) await operations.updateItem(item.id, linkFor(result));
    if (!(unchanged && result.externalEventId === item.apple_event_id)) summary.successes += 1;
  } catch (failure) {
    const message = messageOf(failure, OPERATION_FAILED);
    summary.failures.push(`${item.title}: ${message}`);
    await operations.updateItem(item.id, { calendar_sync_error: message });
  }
}

interface Reusable {
  /** Empty for the task's own all-day link, which has no key. */
  key: string;
  entry: ProjectCalendarSyncEntry;
}

/** Writes one event per work day of a task, moving events of dropped days to new days in key order. */
export async function syncTaskWorkdayEvents(
  context: PassContext,
  task: ProjectItem,
  days: readonly ItemCalendarEvent[],
  summary: SyncRunSummary,
): Promise<void> {
  const { state, destinationId, business, operations } = context;
  const deleted = new Set<string>();
  const taskOperations: ProjectCalendarOperations = {
    ...operations,
    deleteEvent: async (id, counted) => {
      const answer = await operations.deleteEvent(id, counted);
      deleted.add(id);
      return answer;
    },
  };
  const currentKeys = new Set(days.map((day) => taskWorkdayKey(task.id, day.workDate as string)));
  const ownKeys = Object.keys(state)
    .filter((key) => key.startsWith(TASK_WORKDAY_PREFIX) && taskIdOfSyncKey(key) === task.id)
    .sort();
  const reusable: Reusable[] = ownKeys.filter((key) => !currentKeys.has(key)).map((key) => ({ key, entry: state[key] }));
  if (task.apple_event_id && !ownKeys.some((key) => state[key].externalEventId === task.apple_event_id)) {
    reusable.unshift({
      key: "",
      entry: {
        kind: "task_workday",
        taskId: task.id,
        date: task.scheduled_start ?? "",
        externalEventId: task.apple_event_id,
        calendarId: task.apple_calendar_id,
        signature: task.calendar_sync_hash,
        error: task.calendar_sync_error,
        title: task.title,
      },
    });
  }
  const failures: string[] = [];
  let successes = 0;

  for (const day of days) {
    const date = day.workDate as string;
    const key = taskWorkdayKey(task.id, date);
    const signature = workdayEventSignature(task, day);
    const own = state[key];
    const previous: Reusable | null = own ? { key, entry: own } : (reusable.shift() ?? null);
    const unchanged =
      Boolean(own?.externalEventId) && own.calendarId === destinationId && own.signature === signature && !own.error;
    const payload = payloadOf(context, task, day, previous?.entry.externalEventId ?? null);
    const entryFor = (result: ExternalEventResult): ProjectCalendarSyncEntry => ({
      kind: "task_workday",
      taskId: task.id,
      date,
      externalEventId: result.externalEventId,
      calendarId: result.destinationCalendarId,
      signature,
      error: null,
      title: task.title,
    });
    const dropPreviousKey = () => {
      if (previous && previous.key && previous.key !== key) delete state[previous.key];
    };
    try {
      let result: ExternalEventResult;
      if (needsExternalReplacement(payload, previous?.entry.calendarId ?? null)) {
        const before = { ...state };
        result = await replaceExternalEvent(payload, {
          createEvent: taskOperations.upsertEvent,
          persistReplacement: async (answer) => {
            dropPreviousKey();
            state[key] = entryFor(answer);
            await operations.updateProject(context.project.id, { calendar_sync_state: syncStateText(state) });
          },
          restorePrevious: async () => {
            for (const name of Object.keys(state)) delete state[name];
            Object.assign(state, before);
            await operations.updateProject(context.project.id, { calendar_sync_state: syncStateText(state) });
          },
          deleteEvent: (id) => taskOperations.deleteEvent(id, false),
        });
      } else {
        result = await upsertOrRecreateEvent(payload, taskOperations);
      }
      assertDestinationPreserved(result, destinationId, business.name);
      dropPreviousKey();
      state[key] = entryFor(result);
      if (!(unchanged && result.externalEventId === own?.externalEventId)) successes += 1;
    } catch (failure) {
      const message = messageOf(failure, OPERATION_FAILED);
      if (!(failure instanceof CalendarProviderSwitchRollbackError)) {
        dropPreviousKey();
        state[key] = {
          kind: "task_workday",
          taskId: task.id,
          date,
          externalEventId: previous?.entry.externalEventId ?? "",
          calendarId: previous?.entry.calendarId ?? destinationId,
          signature,
          error: message,
          title: task.title,
        };
      }
      failures.push(`${task.title} (${date}): ${message}`);
    }
  }

  for (const { key, entry } of reusable) {
    const eventId = entry.externalEventId;
    if (!eventId || deleted.has(eventId)) {
      if (key) delete state[key];
      continue;
    }
    try {
      await deleteOrThrow(taskOperations.deleteEvent, eventId, true);
      if (key) delete state[key];
      successes += 1;
    } catch (failure) {
      const message = messageOf(failure, DELETE_FAILED);
      state[key || `${DELETED_ITEM_PREFIX}${task.id}`] = { ...entry, error: message, title: task.title };
      failures.push(`${task.title}: ${message}`);
    }
  }

  const first = days.length > 0 ? state[taskWorkdayKey(task.id, days[0].workDate as string)] : undefined;
  const itemSignature = itemCalendarSignature(task, undefined, context.zone, business.work_days, business.hours_per_workday);
  if (failures.length === 0 && first?.externalEventId && itemSignature) {
    if (
      task.apple_event_id !== first.externalEventId ||
      task.apple_calendar_id !== destinationId ||
      task.calendar_sync_hash !== itemSignature ||
      task.calendar_sync_error !== null
    ) {
      await operations.updateItem(task.id, {
        apple_event_id: first.externalEventId,
        apple_calendar_id: destinationId,
        calendar_synced_at: context.now(),
        calendar_sync_error: null,
        calendar_sync_hash: itemSignature,
      });
    }
  } else if (failures.length > 0) {
    await operations.updateItem(task.id, { calendar_sync_error: failures.join(" ") });
  }
  summary.successes += successes;
  summary.failures.push(...failures);
}

/** The pass over the items with operations as given; the project's map is stored by its last step. */
export async function runProjectCalendarSync(
  project: Project,
  items: readonly ProjectItem[],
  business: CalendarBusiness,
  destinationId: string,
  operations: ProjectCalendarOperations,
): Promise<SyncRunSummary> {
  const now = operations.now ?? (() => new Date().toISOString());
  const context: PassContext = {
    project,
    business,
    destinationId,
    zone: business.timezone || DEFAULT_BUSINESS_TIMEZONE,
    operations,
    now,
    state: readSyncState(project.calendar_sync_state),
  };
  const taskIds = new Set(items.filter(isTask).map((item) => item.id));
  const summary = await cleanupStaleSyncEntries(context.state, operations.deleteEvent, taskIds);
  for (const item of items) {
    const days = isTask(item) ? taskWorkdayEvents(item, context.zone, business.work_days, business.hours_per_workday) : [];
    if (days.length > 0) await syncTaskWorkdayEvents(context, item, days, summary);
    else await syncSingleEvent(context, item, summary);
  }
  const changes: ProjectChanges = { calendar_sync_state: syncStateText(context.state) };
  if (summary.failures.length === 0) changes.calendar_synced_at = now();
  await operations.updateProject(project.id, changes);
  return summary;
}

/** Whether a stored map still holds something a later run must finish. */
function needsFollowUp(state: SyncStateMap, taskIds: ReadonlySet<number>): boolean {
  return Object.entries(state).some(([key, entry]) => Boolean(entry?.error) || isStaleSyncKey(key, taskIds));
}

/**
 * One synchronisation of a project's dated items into a destination. New
 * events are created at once; the links, the map and the deletions of old
 * events follow in one batch at the end, and a failure in storing them puts
 * everything back.
 */
export async function syncProjectCalendar(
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
  const moves = (eventId: string | null | undefined, calendarId: string | null | undefined) =>
    Boolean(eventId) &&
    needsExternalReplacement({ calendarId: destinationId, externalEventId: eventId ?? null }, calendarId ?? null);
  const switching =
    Object.values(previous).some((entry) => moves(entry.externalEventId, entry.calendarId)) ||
    items.some((item) => moves(item.apple_event_id, item.apple_calendar_id));

  let projectChanges: ProjectChanges = {};
  const itemChanges = new Map<number, ProjectItemChanges>();

  const batch = new CalendarSyncBatch(
    previous,
    (eventId) => {
      const item = items.find((entry) => entry.apple_event_id === eventId);
      const key = Object.keys(previous).find((name) => previous[name].externalEventId === eventId);
      return {
        date: item?.scheduled_start ?? "",
        externalEventId: eventId,
        calendarId: item?.apple_calendar_id ?? destinationId,
        title: item?.title ?? (key !== undefined ? syncKeyLabel(key) : syncKeyLabel("")),
      };
    },
    (eventId) => operations.deleteEvent(eventId),
    async (state) => {
      const changes: ProjectChanges = {
        ...projectChanges,
        calendar_sync_state: syncStateText(state as ProjectCalendarSyncState),
      };
      if (needsFollowUp(state, taskIds)) delete changes.calendar_synced_at;
      if (state === previous) changes.calendar_synced_at = keptSyncedAt;
      await operations.updateProject(project.id, changes);
    },
  );

  const pass = await runProjectCalendarSync(project, items, business, destinationId, {
    deleteEvent: batch.stageDelete,
    upsertEvent: (payload) => batch.stageCreate(payload, operations.upsertEvent),
    updateEvent: operations.updateEvent,
    updateItem: async (itemId, changes) => {
      itemChanges.set(itemId, { ...itemChanges.get(itemId), ...changes });
    },
    updateProject: async (_projectId, changes) => {
      projectChanges = { ...projectChanges, ...changes };
    },
    now: operations.now,
  });

  return batch.finish({
    next: readSyncState(projectChanges.calendar_sync_state),
    summary: pass,
    discardOnFailure: switching,
    afterPersist: async () => {
      for (const [itemId, changes] of itemChanges) await operations.updateItem(itemId, changes);
    },
    rollback: async () => {
      for (const itemId of itemChanges.keys()) {
        const snapshot = snapshots.get(itemId);
        if (snapshot) await operations.updateItem(itemId, snapshot);
      }
    },
  });
}

/**
 * Deletes every event the project links, once per event: its items' events,
 * then the map's. A failed deletion keeps its link (with the error) so that
 * nothing is forgotten; the caller refuses to go on while failures remain.
 */
export async function removeProjectCalendarEvents(
  project: Project,
  items: readonly ProjectItem[],
  operations: RemovalOperations,
): Promise<SyncRunSummary> {
  const state = readSyncState(project.calendar_sync_state);
  const groups = new Map<string, { items: ProjectItem[]; keys: string[] }>();
  const groupOf = (eventId: string) => {
    let group = groups.get(eventId);
    if (!group) groups.set(eventId, (group = { items: [], keys: [] }));
    return group;
  };
  // Every linked item, also one whose date was cleared since: its event still exists.
  for (const item of items) if (item.apple_event_id) groupOf(item.apple_event_id).items.push(item);
  for (const [key, entry] of Object.entries(state)) {
    if (entry.externalEventId) groupOf(entry.externalEventId).keys.push(key);
    else delete state[key];
  }
  const summary: SyncRunSummary = { successes: 0, failures: [] };
  for (const [eventId, group] of groups) {
    try {
      await deleteOrThrow(operations.deleteEvent, eventId, true);
    } catch (failure) {
      const message = messageOf(failure, DELETE_FAILED);
      for (const item of group.items) {
        summary.failures.push(`${item.title}: ${message}`);
        await operations.updateItem(item.id, { calendar_sync_error: message });
      }
      for (const key of group.keys) {
        summary.failures.push(`${syncKeyLabel(key)}: ${message}`);
        state[key] = { ...state[key], error: message };
      }
      continue;
    }
    summary.successes += 1;
    for (const item of group.items) await operations.updateItem(item.id, { ...CLEARED_LINK });
    for (const key of group.keys) delete state[key];
  }
  const changes: ProjectChanges = { calendar_sync_state: syncStateText(state) };
  if (summary.failures.length === 0) changes.calendar_synced_at = null;
  await operations.updateProject(project.id, changes);
  return summary;
}
