/**
 * Writing a moved event together with its external copy. The external event
 * moves first; when the service then refuses the move, the external event is
 * put back, so a failed move leaves both as they were.
 */
import type { CalendarEvent, CalendarEventExport, CalendarExportProvider } from "@/records/calendar";
import { buildExternalEventPayload, parseCleanupMarker } from "../sync/calendarSynchronization";
import type { ExternalEventResult, NativeCalendarEventPayload } from "../sync/calendarSynchronization";
import { mergeEventPatch, type MovedEventBody } from "./movedEvent";

export const MISSING_EXTERNAL_ID_MESSAGE =
  "This event is linked through Calendar Synchronization, but its external event identifier is missing. The VELMORA event was not moved.";
export const PROVIDER_UNAVAILABLE_MESSAGE =
  "This event is linked through Calendar Synchronization, but its provider is unavailable. The VELMORA event was not moved.";
export const NOT_READY_MESSAGE =
  "Calendar Synchronization needs access and a writable destination before this event can be moved. The VELMORA event was not moved.";
export const LINKED_EVENT_MISSING_MESSAGE = "The linked calendar event could not be found. The VELMORA event was not moved.";
export const ROLLBACK_FAILED_MESSAGE =
  "VELMORA could not move this event after its synchronized calendar was updated, and the external event could not be restored automatically.";

/** The service refused the move and the external event, already moved, could not be put back. */
export class CalendarAppleRollbackError extends Error {
  readonly originalError: unknown;
  readonly rollbackError: unknown;

  constructor(message: string, originalError: unknown, rollbackError: unknown) {
    super(message);
    this.name = "CalendarAppleRollbackError";
    this.originalError = originalError;
    this.rollbackError = rollbackError;
  }
}

export interface MovedEventSave {
  /** The event as stored (for a series, the series). */
  source: CalendarEvent;
  payload: MovedEventBody;
  appleExport: CalendarEventExport | null;
  fallbackDestinationCalendarId: string | null;
  apple: {
    isSupported(): boolean;
    ensureReady(): Promise<boolean>;
    updateExistingEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult>;
  };
  dependencies: {
    updateCalendarEvent(eventId: number, body: MovedEventBody): Promise<CalendarEvent>;
    upsertCalendarEventExport(
      eventId: number,
      provider: CalendarExportProvider,
      record: Omit<CalendarEventExport, "provider">,
    ): Promise<void>;
    now(): string;
  };
}

/**
 * An export that stands for no external copy: a failed first write that
 * recorded no external event and has nothing left to clean up (a save without
 * a connected account leaves one behind).
 */
function isFailedWithoutCopy(record: CalendarEventExport): boolean {
  return (
    record.export_status === "failed" &&
    !(record.external_event_id ?? "").trim() &&
    parseCleanupMarker(record.last_error).length === 0
  );
}

export async function saveMovedEvent(save: MovedEventSave): Promise<CalendarEvent> {
  const { source, payload, appleExport, apple, dependencies } = save;
  if (!appleExport || isFailedWithoutCopy(appleExport)) return dependencies.updateCalendarEvent(source.id, payload);

  const trimmed = (appleExport.external_event_id ?? "").trim();
  const externalId = trimmed && appleExport.export_status !== "missing" ? trimmed : null;
  if (!externalId) throw new Error(MISSING_EXTERNAL_ID_MESSAGE);
  if (!apple.isSupported()) throw new Error(PROVIDER_UNAVAILABLE_MESSAGE);
  if (!(await apple.ensureReady())) throw new Error(NOT_READY_MESSAGE);

  const destination = appleExport.destination_calendar_id ?? save.fallbackDestinationCalendarId;
  const moved = await apple.updateExistingEvent(
    buildExternalEventPayload(mergeEventPatch(source, payload), destination, externalId),
  );
  if (moved.missing) throw new Error(LINKED_EVENT_MISSING_MESSAGE);

  let updated: CalendarEvent;
  try {
    updated = await dependencies.updateCalendarEvent(source.id, payload);
  } catch (failure) {
    try {
      await apple.updateExistingEvent(buildExternalEventPayload(source, destination, externalId));
    } catch (rollbackFailure) {
      throw new CalendarAppleRollbackError(ROLLBACK_FAILED_MESSAGE, failure, rollbackFailure);
    }
    throw failure;
  }

  await dependencies.upsertCalendarEventExport(updated.id, appleExport.provider, {
    destination_calendar_id: moved.destinationCalendarId ?? destination,
    external_event_id: moved.externalEventId || externalId,
    export_status: "exported",
    exported_event_version: updated.version,
    exported_at: dependencies.now(),
    last_error: parseCleanupMarker(appleExport.last_error).length > 0 ? appleExport.last_error : null,
  });
  return updated;
}
