/**
 * What a lead calendar run writes: every wanted follow-up and appointment,
 * each linked by an entry of the business's map under its own key; entries
 * no wanted item names are stale. The run itself (writes, replacements,
 * clean-up, storing the map once at the end) is the calendar's.
 */
import {
  runCalendarSync,
  writeWantedEvents,
  type SyncOperations,
  type SyncPlan,
  type SyncRunSummary,
  type WantedEvent,
  type WrittenLink,
} from "@/features/calendar/sync/engine";
import type { CommandCenterItem } from "@/records/commandCenter";
import type { Lead, LeadActivity } from "@/records/leads";
import { wantedLeadCalendarItems, type SyncBusiness } from "./leadCalendarItems";
import { activityEventPayload, clockOf, followUpEventPayload } from "./leadCalendarPayloads";
import {
  leadCalendarCleanupEntry,
  parseLeadCalendarSyncState,
  serializeLeadCalendarSyncState,
  type LeadCalendarSyncEntry,
  type LeadCalendarSyncState,
} from "./leadCalendarSyncState";

export const ITEM_FAILED_MESSAGE = "Calendar item could not be synchronized.";

export interface LeadCalendarOperations extends SyncOperations {
  /** Stores the map as JSON text, or null when it is empty. */
  persistState(text: string | null): Promise<void>;
}

function failureMessageOf(failure: unknown): string {
  if (failure instanceof Error) return failure.message.trim() ? failure.message : ITEM_FAILED_MESSAGE;
  if (typeof failure === "string" && failure.trim()) return failure;
  return ITEM_FAILED_MESSAGE;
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

/** The follow-ups, then the appointments, each under its key; any other key of the map is stale. */
function leadSyncPlan(input: LeadCalendarWriteInput): SyncPlan {
  const { business } = input;
  const destination = business.apple_calendar_id;
  const { followUps, appointments } = wantedLeadCalendarItems(input.leads, input.items, input.activities, business, input.now);
  const event = (key: string, fields: ItemFields, signature: string, payload: WantedEvent["payload"]) => ({
    label: fields.title,
    signature,
    payload,
    place: {
      key,
      entry: (link: WrittenLink): LeadCalendarSyncEntry => ({
        ...fields,
        externalEventId: link.externalEventId,
        calendarId: link.calendarId ?? "",
        signature: link.signature,
        error: link.error,
      }),
    },
  });
  const events = [
    ...followUps.map(({ key, lead, signature }) => {
      const fields: ItemFields = {
        kind: "follow_up",
        leadId: lead.id,
        date: lead.next_follow_up_date as string,
        time: clockOf(lead.next_follow_up_time),
        title: `Lead Follow-Up: ${lead.customer_name}`,
        notes: lead.notes ?? "",
      };
      return event(key, fields, signature, (id) => followUpEventPayload(lead, destination, id, business.timezone));
    }),
    ...appointments.map(({ key, lead, activity, signature }) => {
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
      return event(key, fields, signature, payloadFor);
    }),
  ];
  const wantedKeys = new Set(events.map((wanted) => wanted.place.key));
  return {
    previous: input.previous,
    destinationId: destination,
    businessName: business.name,
    isStale: (key) => !wantedKeys.has(key),
    countStaleEntries: true,
    groups: [{ events }],
    failureMessage: failureMessageOf,
  };
}

/** The pass alone, with the operations as given; the final map goes to `persistState`. */
export async function writeLeadCalendarItems(
  input: LeadCalendarWriteInput,
  operations: LeadCalendarOperations,
): Promise<SyncRunSummary> {
  const { state, summary } = await writeWantedEvents(leadSyncPlan(input), operations);
  await operations.persistState(serializeLeadCalendarSyncState(state));
  return summary;
}

/** A whole run for a business with a destination: the map is stored once, after every write. */
export function runLeadCalendarSync(
  leads: readonly Lead[],
  items: readonly CommandCenterItem[],
  activities: readonly LeadActivity[],
  business: SyncBusiness,
  operations: LeadCalendarOperations,
  now?: Date,
): Promise<SyncRunSummary> {
  const previous = parseLeadCalendarSyncState(business.lead_calendar_sync_state);
  return runCalendarSync(leadSyncPlan({ previous, leads, items, activities, business, now }), {
    operations,
    cleanupEntry: (externalEventId) => leadCalendarCleanupEntry(externalEventId, business.apple_calendar_id ?? ""),
    persistState: (state) => operations.persistState(serializeLeadCalendarSyncState(state)),
  });
}
