/**
 * Which lead follow-ups and appointments a business wants in its external
 * calendar, the signature of each item's content, and how many changes wait
 * for the next synchronization run.
 */
import type { Business } from "@/records/businesses";
import type { CommandCenterItem } from "@/records/commandCenter";
import { linkInOrder } from "@/features/calendar/sync/engine";
import { syncSignature } from "@/features/calendar/sync/syncSignature";
import { todayInTimeZone } from "@/lib/calendarDate";
import type { Lead, LeadActivity } from "@/records/leads";
import { SCHEDULABLE_ACTIVITY_TYPES } from "../../lib/leadVocabulary";
import {
  activityKey,
  followUpKey,
  isActivityKey,
  parseLeadCalendarSyncState,
  type LeadCalendarSyncEntry,
} from "./leadCalendarSyncState";

export { syncSignature };

export type SyncBusiness = Pick<
  Business,
  "id" | "name" | "timezone" | "apple_calendar_id" | "apple_calendar_name" | "lead_calendar_sync_state"
>;

/** The ids of the business's leads with an open command-center item: one pass over the items, not one per lead. */
function leadsWithOpenItem(items: readonly CommandCenterItem[], businessId: number): Set<number> {
  const open = new Set<number>();
  for (const item of items) {
    if (
      item.business_id === businessId &&
      item.source_type === "lead" &&
      item.is_completed === false &&
      item.source_id !== null
    ) {
      open.add(item.source_id);
    }
  }
  return open;
}

/** Open follow-ups of the business, in the order of the lead list. */
export function followUpLeadsToSync(
  leads: readonly Lead[],
  items: readonly CommandCenterItem[],
  business: Pick<Business, "id">,
): Lead[] {
  const withOpenItem = leadsWithOpenItem(items, business.id);
  return leads.filter(
    (lead) =>
      lead.business_id === business.id &&
      !lead.archived_at &&
      (lead.status === "active" || lead.status === "waiting") &&
      Boolean(lead.next_follow_up_date) &&
      withOpenItem.has(lead.id),
  );
}

/** Scheduled appointments of the business's live leads from today on (in the business's zone), in the order of the activities. */
export function appointmentsToSync(
  activities: readonly LeadActivity[],
  leads: readonly Lead[],
  business: Pick<Business, "id" | "timezone">,
  now: Date = new Date(),
): LeadActivity[] {
  if (activities.length === 0) return [];
  const liveLeads = new Set(leads.filter((lead) => lead.business_id === business.id && !lead.archived_at).map((lead) => lead.id));
  const today = todayInTimeZone(business.timezone, now);
  return activities.filter(
    (activity) =>
      activity.lead_id !== null &&
      liveLeads.has(activity.lead_id) &&
      !activity.is_system &&
      SCHEDULABLE_ACTIVITY_TYPES.has(activity.activity_type) &&
      activity.calendar_event_id !== null &&
      activity.calendar_event_id !== undefined &&
      activity.calendar_event_is_completed === false &&
      (activity.appointment_status === null ||
        activity.appointment_status === undefined ||
        activity.appointment_status === "scheduled") &&
      Boolean(activity.appointment_date) &&
      (activity.appointment_date as string) >= today,
  );
}

export function followUpSignature(lead: Lead): string {
  return syncSignature(
    [lead.customer_name, lead.next_follow_up_date ?? "", lead.next_follow_up_time ?? "", lead.notes ?? ""].join("|"),
  );
}

export function activitySignature(activity: LeadActivity, lead: Pick<Lead, "customer_name"> | undefined): string {
  return syncSignature(
    [
      activity.activity_type,
      lead?.customer_name ?? "",
      activity.note ?? "",
      activity.appointment_date ?? "",
      activity.appointment_start_time ?? "",
      activity.appointment_end_time ?? "",
      activity.appointment_timezone ?? "",
    ].join("|"),
  );
}

/** Whether the item's event must be written: no destination, no event yet, another calendar, changed content or a past failure. */
export function needsLeadCalendarWrite(
  entry: LeadCalendarSyncEntry | undefined,
  signature: string,
  destination: string | null | undefined,
): boolean {
  return !linkInOrder(entry, signature, destination);
}

/** The wanted items of a business with their keys and signatures, follow-ups first. */
export function wantedLeadCalendarItems(
  leads: readonly Lead[],
  items: readonly CommandCenterItem[],
  activities: readonly LeadActivity[],
  business: SyncBusiness,
  now: Date = new Date(),
) {
  const followUps = followUpLeadsToSync(leads, items, business).map((lead) => ({
    key: followUpKey(lead.id),
    lead,
    signature: followUpSignature(lead),
  }));
  const wantedAppointments = appointmentsToSync(activities, leads, business, now);
  // Only the leads of wanted appointments are looked up: none at all until a run has read the activities.
  const appointmentLeadIds = new Set(wantedAppointments.map((activity) => activity.lead_id));
  const leadsById = new Map(leads.filter((lead) => appointmentLeadIds.has(lead.id)).map((lead) => [lead.id, lead]));
  const appointments = wantedAppointments.map((activity) => {
    const lead = leadsById.get(activity.lead_id as number) as Lead;
    return { key: activityKey(activity.id), lead, activity, signature: activitySignature(activity, lead) };
  });
  return { followUps, appointments };
}

/** The leads whose appointments a run of the business can write: its leads that are not archived. */
export function leadIdsToSync(leads: readonly Lead[], business: Pick<Business, "id">): number[] {
  return leads.filter((lead) => lead.business_id === business.id && !lead.archived_at).map((lead) => lead.id);
}

/**
 * Stored keys no wanted item names, plus wanted items whose entry needs writing; 0 without a business.
 * While `appointmentsKnown` is false (the activities of some of the business's leads have not been read),
 * a stored appointment key may still be wanted, so none of them counts as stale.
 */
export function countPendingLeadCalendarChanges(
  leads: readonly Lead[],
  items: readonly CommandCenterItem[],
  activities: readonly LeadActivity[],
  business: SyncBusiness | null | undefined,
  now: Date = new Date(),
  appointmentsKnown = true,
): number {
  if (!business) return 0;
  const state = parseLeadCalendarSyncState(business.lead_calendar_sync_state);
  const { followUps, appointments } = wantedLeadCalendarItems(leads, items, activities, business, now);
  const wanted = [...followUps, ...appointments];
  const wantedKeys = new Set(wanted.map((item) => item.key));
  const stale = Object.keys(state).filter((key) => !wantedKeys.has(key) && (appointmentsKnown || !isActivityKey(key))).length;
  return (
    stale + wanted.filter((item) => needsLeadCalendarWrite(state[item.key], item.signature, business.apple_calendar_id)).length
  );
}
