/**
 * The removal of a project's linked events before it is archived or deleted,
 * or its business loses its destination. Unlike a run it writes as it goes.
 */
import { deleteOrFail } from "@/features/calendar/sync/externalEvents";
import type { SyncRunSummary } from "@/features/calendar/sync/engine";
import type { Project, ProjectChanges, ProjectItem } from "@/records/projects";
import { readSyncState, syncKeyLabel, syncStateText } from "./projectCalendarEvents";
import { errorText } from "@/lib/errorText";
import type { ProjectCalendarOperations } from "./projectCalendarRun";

export const DELETE_FAILED = "Native calendar delete failed.";

export type RemovalOperations = Pick<ProjectCalendarOperations, "deleteEvent" | "updateItem" | "updateProject">;

const CLEARED_LINK = {
  apple_event_id: null,
  apple_calendar_id: null,
  calendar_synced_at: null,
  calendar_sync_error: null,
  calendar_sync_hash: null,
} as const;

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
      await deleteOrFail((id) => operations.deleteEvent(id, true), eventId);
    } catch (failure) {
      const message = errorText(failure, DELETE_FAILED);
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
