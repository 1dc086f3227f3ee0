/**
 * Deleting an event that may have an external copy, through the calendar
 * synchronisation: the copy (with its pending cleanup) goes before the event.
 * It refreshes what every calendar write does.
 */
import { type CalendarEvent, type CalendarEventExport, currentCalendarExport, deleteCalendarEvent } from "@/records/calendar";
import { CALENDAR_WRITE_REFRESHES } from "@/records/calendar/calendarEventWrites";
import { writeOptions } from "@/records/resourceWrite";
import { deleteExternalEvent, isCalendarSyncSupported, parseCleanupMarker } from "../sync/calendarSynchronization";

export const PROVIDER_UNAVAILABLE_MESSAGE =
  "This event is linked through Calendar Synchronization, but its provider is unavailable. The VELMORA event was not deleted.";
export const LINKED_NOT_DELETED_MESSAGE = "The linked calendar event could not be deleted. The VELMORA event was not deleted.";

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

export const linkedEventDelete = writeOptions({
  write: deleteWithCopy,
  failureText: LINKED_NOT_DELETED_MESSAGE,
  refreshes: CALENDAR_WRITE_REFRESHES,
});
