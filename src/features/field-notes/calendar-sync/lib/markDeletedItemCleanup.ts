import type { ProjectItem } from "@/records/projects";

/**
 * Records, in a project's calendar synchronisation state, that a linked
 * item's external event must be removed by the next synchronisation: the entry
 * "deleted_item:<id>" keeps the event's id, calendar, date and title.
 * Items without an event leave the text unchanged.
 */
export function markDeletedItemCleanup(stateText: string | null, item: ProjectItem): string | null {
  if (!item.apple_event_id) return stateText;
  let state: Record<string, unknown> = {};
  try {
    const parsed: unknown = stateText ? JSON.parse(stateText) : {};
    if (parsed && typeof parsed === "object" && !Array.isArray(parsed)) state = parsed as Record<string, unknown>;
  } catch {
    state = {};
  }
  state[`deleted_item:${item.id}`] = {
    date: item.item_date ?? item.scheduled_start ?? "",
    externalEventId: item.apple_event_id,
    calendarId: item.apple_calendar_id,
    error: null,
    title: item.title,
  };
  return JSON.stringify(state);
}
