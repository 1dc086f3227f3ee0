/**
 * One external event, whatever its destination: the payload, the create,
 * update, delete and replace. Google and Microsoft events go through the
 * service; device events through the host's bridge.
 */
import { type CalendarEvent, deleteProviderEvent, saveProviderEvent } from "@/records/calendar";
import { calendarIdProvider, decodeProviderId, encodeProviderCalendarId, encodeProviderEventId } from "./calendarIds";
import { CalendarDestinationCleanupError, CalendarProviderSwitchRollbackError } from "./calendarSyncErrors";
import { callBridge, deviceMessages, nativeCalendarBridge } from "./deviceCalendar";
import type { ExternalDeleteResult, ExternalEventResult, NativeCalendarEventPayload } from "./externalEventTypes";

export const REPLACEMENT_REQUIRED_MESSAGE =
  "Calendar provider changed or destination changed. Create a replacement without the previous calendar event identifier.";
export const WRONG_DESTINATION_MESSAGE = "Calendar Synchronization did not create the event in the selected destination.";
export const NOT_DELETED_MESSAGE = "The linked calendar event could not be deleted.";

/** "2025-03-04T09:30:00[America/Denver]"; no time counts as 09:00, HH:MM gets seconds. */
export function zonedDateTime(date: string, time: string | null | undefined, zone: string): string {
  const clock = time ? (time.length === 5 ? `${time}:00` : time) : "09:00:00";
  return `${date}T${clock}[${zone}]`;
}

type PayloadSource = Pick<
  CalendarEvent,
  "title" | "notes" | "timezone" | "recurrence_rule" | "all_day" | "start_date" | "end_date" | "start_time" | "end_time"
>;

export function buildExternalEventPayload(
  event: PayloadSource,
  destinationId: string | null,
  externalEventId: string | null,
): NativeCalendarEventPayload {
  return {
    calendarId: destinationId,
    externalEventId,
    title: event.title,
    notes: event.notes,
    allDay: event.all_day,
    startDate: event.all_day ? event.start_date : zonedDateTime(event.start_date, event.start_time, event.timezone),
    endDate: event.all_day ? event.end_date : zonedDateTime(event.end_date, event.end_time, event.timezone),
    timezone: event.timezone,
    recurrenceRule: event.recurrence_rule,
  };
}

/** Whether the event must be created anew instead of written in place (provider or calendar changed). */
export function needsExternalReplacement(
  payload: Pick<NativeCalendarEventPayload, "calendarId" | "externalEventId">,
  previousDestinationId?: string | null,
): boolean {
  const { calendarId, externalEventId } = payload;
  if (!externalEventId || !calendarId) return false;
  if (calendarIdProvider(externalEventId) !== calendarIdProvider(calendarId)) return true;
  if (previousDestinationId !== undefined && previousDestinationId !== null && previousDestinationId !== calendarId) return true;
  const event = decodeProviderId(externalEventId);
  const calendar = decodeProviderId(calendarId);
  if (!event || !calendar) return false;
  return event.calendarId !== null && event.calendarId !== calendar.id;
}

async function writeExternalEvent(payload: NativeCalendarEventPayload, update: boolean): Promise<ExternalEventResult> {
  if (needsExternalReplacement(payload)) throw new Error(REPLACEMENT_REQUIRED_MESSAGE);
  const calendar = decodeProviderId(payload.calendarId);
  const event = decodeProviderId(payload.externalEventId);
  const provider = calendar?.provider ?? event?.provider;
  if (!provider) {
    const bridge = nativeCalendarBridge();
    const messages = deviceMessages();
    if (!bridge) throw new Error(messages.unavailable);
    return update
      ? callBridge(() => bridge.updateEvent(payload), messages.update)
      : callBridge(() => bridge.upsertEvent(payload), messages.create);
  }
  const calendarId = calendar?.id ?? event?.calendarId ?? null;
  const answer = await saveProviderEvent(
    provider,
    {
      calendar_id: calendarId,
      external_event_id: event?.id ?? null,
      title: payload.title,
      notes: payload.notes,
      all_day: payload.allDay,
      start_date: payload.startDate,
      end_date: payload.endDate,
      timezone: payload.timezone,
      recurrence_rule: payload.recurrenceRule,
    },
    update,
  );
  return {
    externalEventId: answer.external_event_id ? encodeProviderEventId(provider, answer.external_event_id, calendarId) : "",
    destinationCalendarId: calendarId !== null ? encodeProviderCalendarId(provider, calendarId) : payload.calendarId,
    missing: answer.missing === true,
  };
}

/** Creates the event; a payload naming an existing event asks the destination to write it again. */
export function createExternalEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult> {
  return writeExternalEvent(payload, false);
}

/** Updates the event in place; answers `missing` when it is gone. */
export function updateExternalEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult> {
  return writeExternalEvent(payload, true);
}

export async function deleteExternalEvent(externalEventId: string): Promise<ExternalDeleteResult> {
  const decoded = decodeProviderId(externalEventId);
  if (decoded) return deleteProviderEvent(decoded.provider, decoded.id, decoded.calendarId);
  const bridge = nativeCalendarBridge();
  if (!bridge) return { deleted: false, missing: true };
  return callBridge(() => bridge.deleteEvent({ externalEventId }), deviceMessages().remove);
}

/** Deletes, and throws unless the answer says the event is gone. */
export async function deleteOrFail(deleteEvent: (id: string) => Promise<ExternalDeleteResult>, id: string): Promise<void> {
  const answer = await deleteEvent(id);
  if (!answer.deleted && !answer.missing) throw new Error(NOT_DELETED_MESSAGE);
}

export interface ReplacementOperations {
  createEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult>;
  /** Stores the new link; `previousIds` are the external events it replaces. */
  persistReplacement(result: ExternalEventResult, previousIds: string[]): Promise<void>;
  /** Puts the caller's previous link back after a failed persist. */
  restorePrevious(): Promise<void>;
  deleteEvent(externalEventId: string): Promise<ExternalDeleteResult>;
}

/**
 * Moves an event to another destination: the new event is created and its
 * link stored before the previous one is removed. On failure the new event is
 * removed again, unless the caller's link may name it and could not be restored.
 */
export async function replaceExternalEvent(
  payload: NativeCalendarEventPayload,
  operations: ReplacementOperations,
): Promise<ExternalEventResult> {
  const previousId = payload.externalEventId;
  const result = await operations.createEvent({ ...payload, externalEventId: null });
  let linkMarked = false;
  try {
    if (result.missing || !result.externalEventId || result.destinationCalendarId !== payload.calendarId) {
      throw new Error(WRONG_DESTINATION_MESSAGE);
    }
    linkMarked = true;
    await operations.persistReplacement(result, previousId ? [previousId] : []);
  } catch (failure) {
    if (linkMarked) {
      try {
        await operations.restorePrevious();
      } catch (rollbackFailure) {
        throw new CalendarProviderSwitchRollbackError(result, failure, rollbackFailure);
      }
    }
    if (result.externalEventId) await deleteOrFail(operations.deleteEvent, result.externalEventId);
    throw failure;
  }
  if (previousId) {
    try {
      await deleteOrFail(operations.deleteEvent, previousId);
    } catch (cause) {
      throw new CalendarDestinationCleanupError(result, [previousId], cause);
    }
  }
  return result;
}
