/**
 * The calendar page's writes of an event that may have an external copy,
 * written through the calendar synchronisation: a delete removes the copy
 * (with its pending cleanup) before the event, a move moves the copy first and
 * puts it back when the service refuses (drag/saveMovedEvent). They refresh
 * what every calendar write does.
 */
import {
  CALENDAR_WRITE_REFRESHES,
  type CalendarEvent,
  type CalendarEventExport,
  currentCalendarExport,
  deleteCalendarEvent,
  getCalendarEvent,
  updateCalendarEvent,
  upsertCalendarEventExport,
} from "@/records/calendar";
import { writeOptions } from "@/records/resourceWrite";
import type { CalendarSync } from "../connection/useCalendarSyncState";
import { buildMovedEvent, type EventDropTarget, type MovedEventBody } from "../drag/movedEvent";
import { saveMovedEvent } from "../drag/saveMovedEvent";
import { isPositiveId, normalizeEventBusiness } from "../lib/calendarFilters";
import { BUSINESS_CONTEXT_MESSAGE } from "../saving/saveMessages";
import {
  deleteExternalEvent,
  isCalendarSyncSupported,
  parseCleanupMarker,
  updateExternalEvent,
} from "../sync/calendarSynchronization";

export const PROVIDER_UNAVAILABLE_MESSAGE =
  "This event is linked through Calendar Synchronization, but its provider is unavailable. The VELMORA event was not deleted.";
export const LINKED_NOT_DELETED_MESSAGE = "The linked calendar event could not be deleted. The VELMORA event was not deleted.";
export const MOVE_FALLBACK_MESSAGE = "Calendar event could not be moved.";

/** An event dropped on a new day or time. */
export interface EventMove {
  dragged: CalendarEvent;
  target: EventDropTarget;
  /** The first listed business, for events without one of their own. */
  firstBusinessId: number | null;
  sync: Pick<CalendarSync, "read" | "ensureCalendarReady">;
}

/** Deletes the event (a series whole) after its external copy; answers the export the copy had, for the undo. */
async function deleteWithCopy(event: CalendarEvent): Promise<CalendarEventExport | null> {
  const linked = currentCalendarExport(event);
  if (linked?.external_event_id) {
    if (!isCalendarSyncSupported()) throw new Error(PROVIDER_UNAVAILABLE_MESSAGE);
    for (const id of [...parseCleanupMarker(linked.last_error), linked.external_event_id]) {
      const answer = await deleteExternalEvent(id);
      if (!answer.deleted && !answer.missing) throw new Error(LINKED_NOT_DELETED_MESSAGE);
    }
  }
  await deleteCalendarEvent(event.id);
  return linked;
}

/** Moves the event as stored now (the dragged copy may be older), with its external copy. */
async function moveWithCopy({ dragged, target, firstBusinessId, sync }: EventMove): Promise<CalendarEvent> {
  const stored = await getCalendarEvent(dragged.id);
  const body = buildMovedEvent(stored, target, dragged);
  const businessId = isPositiveId(body.business_id) ? body.business_id : firstBusinessId;
  const settled = normalizeEventBusiness({ ...body, business_id: businessId }, firstBusinessId);
  if (!settled) throw new Error(BUSINESS_CONTEXT_MESSAGE);
  return saveMovedEvent({
    source: stored,
    payload: { ...body, ...settled } as MovedEventBody,
    appleExport: currentCalendarExport(stored),
    fallbackDestinationCalendarId: sync.read().destinationId,
    apple: {
      isSupported: isCalendarSyncSupported,
      ensureReady: () => sync.ensureCalendarReady(true),
      updateExistingEvent: updateExternalEvent,
    },
    dependencies: {
      updateCalendarEvent: (eventId, changes) => updateCalendarEvent(eventId, changes),
      upsertCalendarEventExport,
      now: () => new Date().toISOString(),
    },
  });
}

export const linkedEventWrites = {
  remove: writeOptions({
    write: deleteWithCopy,
    failureText: LINKED_NOT_DELETED_MESSAGE,
    refreshes: CALENDAR_WRITE_REFRESHES,
  }),
  move: writeOptions({
    write: moveWithCopy,
    failureText: MOVE_FALLBACK_MESSAGE,
    refreshes: CALENDAR_WRITE_REFRESHES,
  }),
};
