/**
 * Moving an event that may have an external copy, through the calendar
 * synchronisation: the copy moves first and is put back when the service
 * refuses the event's move (saveMovedEvent). It refreshes what every calendar
 * write does.
 */
import {
  type CalendarEvent,
  currentCalendarExport,
  getCalendarEvent,
  updateCalendarEvent,
  upsertCalendarEventExport,
} from "@/records/calendar";
import { CALENDAR_WRITE_REFRESHES } from "@/records/calendar/calendarEventWrites";
import { writeOptions } from "@/records/resourceWrite";
import { isPositiveId, normalizeEventBusiness } from "../lib/calendarFilters";
import { BUSINESS_CONTEXT_MESSAGE } from "../saving/saveMessages";
import { isCalendarSyncSupported, updateExternalEvent } from "../sync/calendarSynchronization";
import { buildMovedEvent, type MovedEventBody, type EventDropTarget } from "./movedEvent";
import { saveMovedEvent } from "./saveMovedEvent";

export const MOVE_FALLBACK_MESSAGE = "Calendar event could not be moved.";

/** An event dropped on a new day or time. */
export interface EventMove {
  dragged: CalendarEvent;
  target: EventDropTarget;
  /** The first listed business, for events without one of their own. */
  firstBusinessId: number | null;
  sync: MoveSync;
}

/** What a move needs of the page's calendar connection (connection/useCalendarSyncState). */
export interface MoveSync {
  read: () => { destinationId: string | null };
  ensureCalendarReady: (requestAccess: boolean) => Promise<boolean>;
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

export const linkedEventMove = writeOptions({
  write: moveWithCopy,
  failureText: MOVE_FALLBACK_MESSAGE,
  refreshes: CALENDAR_WRITE_REFRESHES,
});
