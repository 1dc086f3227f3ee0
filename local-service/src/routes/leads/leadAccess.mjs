// What the leads routes share: finding a lead, the lead as the service
// answers it and the system entries the service writes into a lead's history.
// Who sees which leads, and the follow-ups the calendar lists, are in
// shared/leadFollowUps.mjs.
import { HttpError } from "../../http.mjs";
import { leadBusinessIds } from "../../shared/leadFollowUps.mjs";
import { CALENDAR_EVENTS } from "../../store/seed/calendar.mjs";
import { LEAD_ACTIVITIES, LEADS, newLeadActivity } from "../../store/seed/leads.mjs";

export const LEADS_AREA = { role: "employee", area: "leads", refusal: "Your Owner has not granted access to leads." };
const NOT_FOUND = "Lead not found.";

/** The lead of the path; 404 for a missing one, another customer's, or one of a business the user does not work in. */
export function findLead({ store, customer, user, params }, id = params.id) {
  const lead = store.table(LEADS).get(id);
  if (!lead || lead.customer_id !== customer.id || !leadBusinessIds(store, customer, user).has(lead.business_id))
    throw new HttpError(404, NOT_FOUND);
  return lead;
}

/** The lead as the service answers it; an absent reminder stays absent. */
export function publicLead({ customer_id: _customer, created_at: _created, ...lead }) {
  return lead;
}

/** An activity as the service answers it. */
export function publicActivity({ customer_id: _customer, ...activity }) {
  return activity;
}

/** A lead's activities, newest first (ties: the later written first). */
export function activitiesOf(store, lead) {
  return store
    .table(LEAD_ACTIVITIES)
    .where((activity) => activity.lead_id === lead.id && activity.customer_id === lead.customer_id)
    .sort((a, b) => (a.occurred_at === b.occurred_at ? b.id - a.id : a.occurred_at < b.occurred_at ? 1 : -1));
}

/** Writes one entry of the service's own into the lead's history. */
export function writeSystemActivity({ store, user }, lead, activityType, fields = {}) {
  return store.table(LEAD_ACTIVITIES).insert(
    newLeadActivity({
      customer_id: lead.customer_id,
      lead_id: lead.id,
      activity_type: activityType,
      occurred_at: store.now().toISOString(),
      actor_name: user?.full_name || "VELMORA",
      is_system: true,
      previous_status: lead.status,
      next_status: lead.status,
      ...fields,
    }),
  );
}

const followUpText = (date, time) => (date ? `${date}${time ? ` ${time.slice(0, 5)}` : ""}` : "none");

/**
 * Moves the lead's follow-up and status to `next` (fields left out stay) and
 * writes a system entry for each that changed.
 */
export function applyLeadChanges(context, lead, next) {
  const date = next.next_follow_up_date === undefined ? lead.next_follow_up_date : next.next_follow_up_date;
  const time =
    date === null ? null : next.next_follow_up_time === undefined ? lead.next_follow_up_time : next.next_follow_up_time;
  if (date !== lead.next_follow_up_date || (time ?? null)?.slice(0, 5) !== (lead.next_follow_up_time ?? null)?.slice(0, 5)) {
    writeSystemActivity(context, lead, "follow_up_updated", {
      note: `Next follow-up: ${followUpText(lead.next_follow_up_date, lead.next_follow_up_time)} → ${followUpText(date, time)}`,
    });
    Object.assign(lead, { next_follow_up_date: date, next_follow_up_time: time ?? null });
  }
  if (next.status && next.status !== lead.status) {
    writeSystemActivity(context, lead, "status_updated", { previous_status: lead.status, next_status: next.status });
    lead.status = next.status;
  }
}

/** Cancels the lead's scheduled appointments and removes their calendar events. */
export function cancelScheduledAppointments(store, lead) {
  for (const activity of activitiesOf(store, lead)) {
    if (activity.appointment_status !== "scheduled") continue;
    activity.appointment_status = "cancelled";
    if (activity.calendar_event_id !== null) store.table(CALENDAR_EVENTS).delete(activity.calendar_event_id);
    activity.calendar_event_id = null;
  }
}
