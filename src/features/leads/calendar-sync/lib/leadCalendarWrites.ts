/**
 * One lead calendar run: every wanted follow-up and appointment is written to
 * the business's destination, stale events are removed, and the link map is
 * stored once at the end. Creations, replacements and deletions pass through
 * a CalendarSyncBatch, so no event is removed while a stored map still links
 * it, and a failure at any step leaves links the next run can finish from.
 */
import { CalendarSyncBatch, type SyncRunSummary } from "@/features/calendar/sync/calendarSyncBatch";
import {
  CalendarProviderSwitchRollbackError,
  needsExternalReplacement,
  replaceExternalEvent,
  type ExternalDeleteResult,
  type ExternalEventResult,
  type NativeCalendarEventPayload,
} from "@/features/calendar/sync/calendarSynchronization";
import type { CommandCenterItem } from "@/records/commandCenter";
import type { Lead, LeadActivity } from "@/records/leads";
import { needsLeadCalendarWrite, wantedLeadCalendarItems, type SyncBusiness } from "./leadCalendarItems";
import { activityEventPayload, clockOf, followUpEventPayload } from "./leadCalendarPayloads";
import {
  leadCalendarCleanupEntry,
  parseLeadCalendarSyncState,
  serializeLeadCalendarSyncState,
  type LeadCalendarSyncEntry,
  type LeadCalendarSyncState,
} from "./leadCalendarSyncState";

export const ITEM_FAILED_MESSAGE = "Calendar item could not be synchronized.";
/** What a device calendar answers for a linked event it no longer has. */
export const DEVICE_EVENT_NOT_FOUND = "Linked Apple Calendar event could not be found.";

export interface LeadCalendarOperations {
  deleteEvent(externalEventId: string, counted?: boolean): Promise<ExternalDeleteResult>;
  updateEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult>;
  upsertEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult>;
  /** Stores the map as JSON text, or null when it is empty. */
  persistState(text: string | null): Promise<void>;
}

export interface ItemWriteOperations extends Omit<LeadCalendarOperations, "persistState"> {
  /** Stores the link to the replacement event, before the old event's removal. */
  persistReplacement(result: ExternalEventResult): Promise<void>;
  /** Puts the item's previous link back after a failed replacement. */
  restorePrevious(): Promise<void>;
}

export interface ItemWriteResult {
  externalEventId: string;
  calendarId: string;
  error: string | null;
}

function failureMessageOf(failure: unknown): string {
  if (failure instanceof Error) return failure.message.trim() ? failure.message : ITEM_FAILED_MESSAGE;
  if (typeof failure === "string" && failure.trim()) return failure;
  return ITEM_FAILED_MESSAGE;
}

/** Updates the linked event; one that is gone is created anew and the old id's removal staged. */
async function updateOrRecreateExternalEvent(
  payload: NativeCalendarEventPayload,
  operations: ItemWriteOperations,
): Promise<ExternalEventResult> {
  const previousId = payload.externalEventId;
  if (!previousId) return operations.upsertEvent(payload);
  let answer: ExternalEventResult | null;
  try {
    answer = await operations.updateEvent(payload);
  } catch (failure) {
    if (!(failure instanceof Error && failure.message === DEVICE_EVENT_NOT_FOUND)) throw failure;
    answer = null;
  }
  if (answer && !answer.missing) return answer;
  const created = await operations.upsertEvent({ ...payload, externalEventId: null });
  if (!created.missing && created.externalEventId && created.destinationCalendarId === payload.calendarId) {
    await operations.deleteEvent(previousId, false);
  }
  return created;
}

/** Writes one item's event: replaced when the destination or provider changed, else updated or recreated. */
export async function writeLeadCalendarItem(
  payload: NativeCalendarEventPayload,
  previous: LeadCalendarSyncEntry | undefined,
  operations: ItemWriteOperations,
  businessName: string,
): Promise<ItemWriteResult> {
  try {
    const result = needsExternalReplacement(payload, previous?.calendarId)
      ? await replaceExternalEvent(payload, {
          createEvent: operations.upsertEvent,
          deleteEvent: (id) => operations.deleteEvent(id, false),
          persistReplacement: (replacement) => operations.persistReplacement(replacement),
          restorePrevious: operations.restorePrevious,
        })
      : await updateOrRecreateExternalEvent(payload, operations);
    if (result.destinationCalendarId !== payload.calendarId) {
      throw new Error(`Calendar Synchronization did not preserve the ${businessName} destination assignment.`);
    }
    return { externalEventId: result.externalEventId, calendarId: result.destinationCalendarId ?? "", error: null };
  } catch (failure) {
    const error = failureMessageOf(failure);
    if (failure instanceof CalendarProviderSwitchRollbackError) {
      return {
        externalEventId: failure.replacement.externalEventId,
        calendarId: failure.replacement.destinationCalendarId ?? "",
        error,
      };
    }
    if (previous) return { externalEventId: previous.externalEventId ?? "", calendarId: previous.calendarId ?? "", error };
    return { externalEventId: "", calendarId: payload.calendarId ?? "", error };
  }
}

export interface LeadCalendarWriteInput {
  previous: LeadCalendarSyncState;
  leads: readonly Lead[];
  items: readonly CommandCenterItem[];
  activities: readonly LeadActivity[];
  business: SyncBusiness;
  now?: Date;
}

type ItemFields = Pick<LeadCalendarSyncEntry, "kind" | "leadId" | "activityId" | "date" | "time" | "title" | "notes">;

/**
 * Writes every wanted item on a working copy of the stored map: stale events
 * are staged for removal (counted), then follow-ups and appointments are
 * written in order. The final map goes to `persistState`.
 */
export async function writeLeadCalendarItems(
  input: LeadCalendarWriteInput,
  operations: LeadCalendarOperations,
): Promise<SyncRunSummary> {
  const { previous, business } = input;
  const destination = business.apple_calendar_id;
  const working: LeadCalendarSyncState = { ...previous };
  const summary: SyncRunSummary = { successes: 0, failures: [] };
  const { followUps, appointments } = wantedLeadCalendarItems(input.leads, input.items, input.activities, business, input.now);
  const wantedKeys = new Set([...followUps, ...appointments].map((item) => item.key));

  for (const key of Object.keys(previous)) {
    if (wantedKeys.has(key)) continue;
    const externalEventId = working[key]?.externalEventId;
    if (externalEventId) {
      await operations.deleteEvent(externalEventId, true);
      summary.successes += 1;
    }
    delete working[key];
  }

  const writeItem = async (
    key: string,
    fields: ItemFields,
    signature: string,
    payloadFor: (externalEventId: string | null) => NativeCalendarEventPayload,
  ) => {
    const entry = working[key] && typeof working[key] === "object" ? working[key] : undefined;
    const needed = needsLeadCalendarWrite(entry, signature, destination);
    const payload = payloadFor(entry?.externalEventId || null);
    const linked = (externalEventId: string, calendarId: string, error: string | null): LeadCalendarSyncEntry => ({
      ...fields,
      externalEventId,
      calendarId,
      signature,
      error,
    });
    const result = await writeLeadCalendarItem(
      payload,
      entry,
      {
        deleteEvent: operations.deleteEvent,
        updateEvent: operations.updateEvent,
        upsertEvent: operations.upsertEvent,
        persistReplacement: async (replacement) => {
          working[key] = linked(replacement.externalEventId, replacement.destinationCalendarId ?? "", null);
          await operations.persistState(serializeLeadCalendarSyncState(working));
        },
        restorePrevious: async () => {
          if (entry) working[key] = entry;
          else delete working[key];
          await operations.persistState(serializeLeadCalendarSyncState(working));
        },
      },
      business.name,
    );
    working[key] = linked(result.externalEventId, result.calendarId, result.error);
    if (result.error !== null) summary.failures.push(`${payload.title}: ${result.error}`);
    else if (needed || result.externalEventId !== entry?.externalEventId) summary.successes += 1;
  };

  for (const { key, lead, signature } of followUps) {
    const fields: ItemFields = {
      kind: "follow_up",
      leadId: lead.id,
      date: lead.next_follow_up_date as string,
      time: clockOf(lead.next_follow_up_time),
      title: `Lead Follow-Up: ${lead.customer_name}`,
      notes: lead.notes ?? "",
    };
    await writeItem(key, fields, signature, (id) => followUpEventPayload(lead, destination, id, business.timezone));
  }
  for (const { key, lead, activity, signature } of appointments) {
    const payloadFor = (id: string | null) => activityEventPayload(activity, lead, destination, id, business.timezone);
    const fields: ItemFields = {
      kind: "activity",
      leadId: lead.id,
      activityId: activity.id,
      date: activity.appointment_date as string,
      time: clockOf(activity.appointment_start_time),
      title: payloadFor(null).title,
      notes: activity.note ?? "",
    };
    await writeItem(key, fields, signature, payloadFor);
  }

  await operations.persistState(serializeLeadCalendarSyncState(working));
  return summary;
}

/**
 * A whole run for a business with a destination. When the destination or
 * provider changed since entries were written, any failure discards the
 * run's new events, so a half-moved calendar never stays behind.
 */
export async function runLeadCalendarSync(
  leads: readonly Lead[],
  items: readonly CommandCenterItem[],
  activities: readonly LeadActivity[],
  business: SyncBusiness,
  operations: LeadCalendarOperations,
  now?: Date,
): Promise<SyncRunSummary> {
  const previous = parseLeadCalendarSyncState(business.lead_calendar_sync_state);
  const destination = business.apple_calendar_id;
  const batch = new CalendarSyncBatch(
    previous,
    (externalEventId) => leadCalendarCleanupEntry(externalEventId, destination ?? ""),
    (externalEventId) => operations.deleteEvent(externalEventId),
    (state) => operations.persistState(serializeLeadCalendarSyncState(state)),
  );
  const discardOnFailure = Object.values(previous).some(
    (entry) =>
      Boolean(entry && typeof entry === "object" && entry.externalEventId) &&
      needsExternalReplacement({ calendarId: destination, externalEventId: entry.externalEventId }, entry.calendarId),
  );
  let next: LeadCalendarSyncState = previous;
  const summary = await writeLeadCalendarItems(
    { previous, leads, items, activities, business, now },
    {
      deleteEvent: batch.stageDelete,
      upsertEvent: (payload) => batch.stageCreate(payload, operations.upsertEvent),
      updateEvent: operations.updateEvent,
      persistState: async (text) => {
        next = parseLeadCalendarSyncState(text);
      },
    },
  );
  return batch.finish({ next, summary, discardOnFailure });
}
