/**
 * The write of one wanted event. When the destination or the provider
 * changed, a replacement: the new event is created, its link stored, and only
 * then the old one removed. Otherwise the event is updated in place, or
 * created anew when the destination no longer has it.
 */
import {
  createExternalEvent,
  deleteExternalEvent,
  needsExternalReplacement,
  replaceExternalEvent,
  updateExternalEvent,
} from "../externalEvents";
import type { ExternalDeleteResult, ExternalEventResult, NativeCalendarEventPayload } from "../externalEventTypes";

/** What a device calendar answers for a linked event it no longer has. */
export const LINKED_EVENT_NOT_FOUND = "Linked Apple Calendar event could not be found.";

/** The external operations of a run; inside a batch the deletions are staged and the creations remembered. */
export interface SyncOperations {
  upsertEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult>;
  updateEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult>;
  /** `counted`: the run counts the removal among its successes. */
  deleteEvent(externalEventId: string, counted?: boolean): Promise<ExternalDeleteResult>;
}

/** The operations on the destinations themselves: Google and Microsoft through the service, a device's through its bridge. */
export const externalEventOperations: SyncOperations = {
  upsertEvent: createExternalEvent,
  updateEvent: updateExternalEvent,
  deleteEvent: (externalEventId) => deleteExternalEvent(externalEventId),
};

/** Where the write keeps the new link; `restore` undoes `store` when a replacement fails after it. */
export interface LinkKeeper {
  store(result: ExternalEventResult): void;
  restore(): void;
}

/** Updates in place; an event that is gone is created anew and the old id removed (uncounted). */
export async function updateOrRecreateExternalEvent(
  payload: NativeCalendarEventPayload,
  operations: SyncOperations,
): Promise<ExternalEventResult> {
  const previousId = payload.externalEventId;
  if (!previousId) return operations.upsertEvent(payload);
  try {
    const answer = await operations.updateEvent(payload);
    if (!answer.missing) return answer;
  } catch (failure) {
    if (!(failure instanceof Error && failure.message === LINKED_EVENT_NOT_FOUND)) throw failure;
  }
  const created = await operations.upsertEvent({ ...payload, externalEventId: null });
  if (!created.missing && created.externalEventId && created.destinationCalendarId === payload.calendarId) {
    await operations.deleteEvent(previousId, false);
  }
  return created;
}

/** Fails unless the event landed in the destination. */
export function assertDestinationPreserved(
  result: ExternalEventResult,
  destinationId: string | null,
  businessName: string,
): void {
  if (result.destinationCalendarId !== destinationId) {
    throw new Error(`Calendar Synchronization did not preserve the ${businessName} destination assignment.`);
  }
}

/**
 * Writes the event over a link whose calendar was `previousCalendarId`, and
 * stores the new link once: a replacement's before its old event goes, any
 * other after the write. Fails when the event lands outside the payload's calendar.
 */
export async function writeWantedEvent(
  payload: NativeCalendarEventPayload,
  previousCalendarId: string | null | undefined,
  operations: SyncOperations,
  businessName: string,
  keeper: LinkKeeper,
): Promise<ExternalEventResult> {
  const replacing = needsExternalReplacement(payload, previousCalendarId ?? null);
  const result = replacing
    ? await replaceExternalEvent(payload, {
        createEvent: operations.upsertEvent,
        persistReplacement: async (answer) => keeper.store(answer),
        restorePrevious: async () => keeper.restore(),
        deleteEvent: (id) => operations.deleteEvent(id, false),
      })
    : await updateOrRecreateExternalEvent(payload, operations);
  assertDestinationPreserved(result, payload.calendarId, businessName);
  if (!replacing) keeper.store(result);
  return result;
}
