// The sales pipeline: about four hundred leads of the demo customer over its
// businesses, a few of the other customers', each with its activity history.
// Every status appears (converted leads archived or not, linked to a project
// of their business), follow-ups overdue, due today, ahead or none, with or
// without a time (some stored with seconds), reminders off, absent or set.
// Activities cover every user type, the service's system entries, a type this
// client does not know, and appointments: timed, all-day, completed and
// cancelled, some in another zone. Scheduled appointments own a calendar event.
// Leads with an open follow-up hold a command-center item of source "lead".
import { BUSINESSES } from "./businesses.mjs";
import { CALENDAR_EVENTS, newCalendarEvent } from "./calendar.mjs";
import { COMMAND_CENTER_ITEMS, commandCenterItem } from "./commandCenter.mjs";
import { PROJECTS } from "./projects.mjs";

export const LEADS = "leads";
export const LEAD_ACTIVITIES = "lead-activities";
export const LEADS_COLORS = "leads-colors";

export const DEFAULT_LEADS_COLOR = "#d97706";
export const LEAD_STATUSES = ["active", "waiting", "lost", "converted"];
/** The user types and their labels; the schedulable ones can carry an appointment. */
export const LEAD_ACTIVITY_LABELS = {
  phone_call: "Phone Call",
  email: "Email",
  text_message: "Text Message",
  meeting: "Meeting",
  site_visit: "Site Visit",
  showing: "Showing",
  open_house: "Open House",
  estimate_sent: "Estimate Sent",
  listing_information_sent: "Listing Information Sent",
  offer_submitted: "Offer Submitted",
  inspection: "Inspection",
  appraisal: "Appraisal",
  closing: "Closing",
  payment: "Payment",
  other: "Other",
};
export const LEAD_ACTIVITY_TYPES = Object.keys(LEAD_ACTIVITY_LABELS);
export const SCHEDULABLE_ACTIVITY_TYPES = [
  "meeting",
  "site_visit",
  "showing",
  "open_house",
  "inspection",
  "appraisal",
  "closing",
];

const FIRST = [
  "Rosa",
  "Miguel",
  "Harper",
  "Devon",
  "Aiko",
  "Bianca",
  "Carlos",
  "Dana",
  "Evan",
  "Farah",
  "Gideon",
  "Hollis",
  "Imani",
  "Jonah",
  "Keiko",
  "Luca",
  "Mara",
  "Nico",
  "Opal",
  "Pierce",
];
const LAST = [
  "Gray",
  "Ortiz",
  "Nguyen",
  "Baker",
  "Silva",
  "Whitfield",
  "Okonkwo",
  "Lindqvist",
  "Moreno",
  "Castellanos",
  "Abernathy",
  "Fujita",
  "Haddad",
  "Kowalczyk",
  "Delacroix",
  "Brennan",
  "Yilmaz",
];
const PROJECTS_ASKED = [
  "Kitchen remodel",
  "Roof replacement",
  "Deck rebuild",
  "Basement finish",
  "Bathroom refresh",
  "Garage conversion",
  "Siding repair",
  "Window install",
  null,
];
const OUTCOMES = [
  "Spoke with customer",
  "Left voicemail",
  "Sent information",
  "Waiting on customer",
  null,
  "Custom: asked for a second quote",
];
const NOTES = [
  "Wants work done before spring.",
  "Budget around $40k.\nFinancing pending.",
  null,
  "Referred by the Ortiz family.",
  null,
];
const ACTORS = ["Dana Demo", "Avery Admin", "Frankie Foreman"];
const OTHER_ZONE = "America/New_York";

/** A small deterministic generator, so every reset seeds the same data. */
function sequence(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

/** A lead with the service's defaults for the fields not given. */
export function newLead(fields) {
  return {
    project_name: null,
    phone: null,
    email: null,
    opportunity_description: null,
    notes: null,
    last_contact_date: null,
    next_follow_up_date: null,
    next_follow_up_time: null,
    status: "active",
    archived_at: null,
    converted_project_id: null,
    calendar_reminder_minutes: 15,
    calendar_reminder_time: "08:00",
    ...fields,
  };
}

/** An activity with the service's defaults for the fields not given. */
export function newLeadActivity(fields) {
  return {
    outcome: null,
    note: null,
    is_system: false,
    previous_status: null,
    next_status: null,
    appointment_status: null,
    appointment_date: null,
    appointment_start_time: null,
    appointment_end_time: null,
    appointment_timezone: null,
    calendar_event_id: null,
    calendar_event_is_completed: false,
    ...fields,
  };
}

/** Whether the lead's follow-up is still to be done: a date on a lead not archived. */
export function hasOpenFollowUp(lead) {
  return Boolean(lead.next_follow_up_date) && !lead.archived_at;
}

/**
 * Keeps the command-center item that stands for the lead's follow-up in step
 * with the lead: open while the follow-up is, completed once it is cleared,
 * removed with the lead (`removed`).
 */
export function syncLeadFollowUpItem(store, lead, { removed = false } = {}) {
  const table = store.table(COMMAND_CENTER_ITEMS);
  const item = table.where((entry) => entry.source_type === "lead" && entry.source_id === lead.id)[0];
  if (removed) {
    if (item) table.delete(item.id);
    return;
  }
  if (!item && !hasOpenFollowUp(lead)) return;
  const fields = {
    business_id: lead.business_id,
    title: `Follow up with ${lead.customer_name}`,
    description: lead.project_name,
    due_on: lead.next_follow_up_date ?? item?.due_on ?? null,
    is_completed: !hasOpenFollowUp(lead),
  };
  if (item) Object.assign(item, fields);
  else
    table.insert(
      commandCenterItem({
        customer_id: lead.customer_id,
        section: "today",
        source_type: "lead",
        source_id: lead.id,
        position: lead.id,
        ...fields,
      }),
    );
}

/** The calendar event the service keeps for a scheduled appointment. */
export function appointmentEvent({ lead, activity, ownerUserId, createdAt }) {
  const timed = Boolean(activity.appointment_start_time && activity.appointment_end_time);
  return newCalendarEvent({
    customer_id: lead.customer_id,
    owner_user_id: ownerUserId,
    business_id: lead.business_id,
    title: `${LEAD_ACTIVITY_LABELS[activity.activity_type] ?? activity.activity_type}: ${lead.customer_name}`,
    event_type: "lead_appointment",
    start_date: activity.appointment_date,
    end_date: activity.appointment_date,
    all_day: !timed,
    start_time: timed ? activity.appointment_start_time.slice(0, 5) : null,
    end_time: timed ? activity.appointment_end_time.slice(0, 5) : null,
    timezone: activity.appointment_timezone ?? "UTC",
    notes: activity.note,
    created_at: createdAt,
    updated_at: createdAt,
  });
}

const pad = (n) => String(n).padStart(2, "0");

/** The follow-up of the `index`th generated lead: none, overdue, today or ahead; times with and without seconds. */
function followUp(context, index, random) {
  const kind = index % 5;
  if (kind === 0) return { next_follow_up_date: null, next_follow_up_time: null };
  const days = kind === 1 ? -1 - Math.floor(random() * 20) : kind === 2 ? 0 : 1 + Math.floor(random() * 30);
  const hour = 8 + (index % 9);
  const time = index % 3 === 0 ? null : index % 3 === 1 ? `${pad(hour)}:30` : `${pad(hour)}:15:00`;
  return { next_follow_up_date: context.date(days), next_follow_up_time: time };
}

function reminder(index) {
  const kind = index % 4;
  if (kind === 0) return { calendar_reminder_minutes: undefined, calendar_reminder_time: null };
  if (kind === 1) return { calendar_reminder_minutes: null, calendar_reminder_time: "08:00" };
  return { calendar_reminder_minutes: kind === 2 ? 15 : 60, calendar_reminder_time: kind === 2 ? "07:30" : "08:00" };
}

/** The lead fields of the `index`th generated lead of a business. */
function generatedLead(context, random, index, business, projects) {
  const first = FIRST[index % FIRST.length];
  const last = LAST[Math.floor(index / FIRST.length) % LAST.length];
  const statusSlot = index % 10;
  const status = statusSlot <= 4 ? "active" : statusSlot <= 6 ? "waiting" : statusSlot === 7 ? "lost" : "converted";
  const archived = status === "converted" && index % 20 >= 10;
  const asked = PROJECTS_ASKED[index % PROJECTS_ASKED.length];
  const project = status === "converted" && projects.length > 0 ? projects[index % projects.length] : null;
  const fields = newLead({
    business_id: business.id,
    customer_name: `${first} ${last}${index >= FIRST.length * LAST.length ? ` ${Math.floor(index / (FIRST.length * LAST.length)) + 1}` : ""}`,
    project_name: asked,
    phone: index % 3 === 2 ? null : `(303) 555-${String(1000 + index).slice(-4)}`,
    email: index % 4 === 1 ? null : `${first}.${last}${index}@example.com`.toLowerCase(),
    opportunity_description: index % 3 === 0 ? `${asked ?? "Work"} for a ${1900 + (index % 120)} house.` : null,
    notes: NOTES[index % NOTES.length],
    last_contact_date: index % 7 === 0 ? null : context.date(-Math.floor(random() * 60) + (index % 11 === 0 ? 2 : 0)),
    status,
    archived_at: archived ? context.at(-1 - (index % 30)) : null,
    converted_project_id: project?.id ?? null,
    ...(archived ? { next_follow_up_date: null, next_follow_up_time: null } : followUp(context, index, random)),
    ...reminder(index),
  });
  // An absent reminder is a missing field, as older records are stored.
  if (fields.calendar_reminder_minutes === undefined) delete fields.calendar_reminder_minutes;
  return fields;
}

/** The history of one lead, oldest first; scheduled appointments get their calendar events. */
function seedActivities(store, context, random, lead, index, business, ownerUserId) {
  const table = store.table(LEAD_ACTIVITIES);
  const count = index % 6;
  const zone = business.timezone || "America/Denver";
  for (let slot = 0; slot < count; slot += 1) {
    const kind = (index + slot * 7) % 20;
    const occurredAt = context.at(-40 + slot * 6 - (index % 5), slot);
    const base = {
      customer_id: lead.customer_id,
      lead_id: lead.id,
      occurred_at: occurredAt,
      actor_name: ACTORS[(index + slot) % ACTORS.length],
    };
    if (kind >= 15) {
      // System entries, and one type of the service's this client has no label for.
      const systemType = ["follow_up_updated", "status_updated", "lead_archived", "lead_restored", "voicemail_drop"][kind - 15];
      const statusChange = systemType === "status_updated";
      table.insert(
        newLeadActivity({
          ...base,
          activity_type: systemType,
          is_system: systemType !== "voicemail_drop",
          note: systemType === "follow_up_updated" ? "Next follow-up moved." : null,
          previous_status: statusChange ? "active" : lead.status,
          next_status: statusChange ? "waiting" : lead.status,
        }),
      );
      continue;
    }
    const type = LEAD_ACTIVITY_TYPES[kind];
    const outcome = OUTCOMES[(index + slot) % OUTCOMES.length];
    const fields = newLeadActivity({
      ...base,
      activity_type: type,
      outcome: outcome?.startsWith("Custom: ") ? outcome.slice(8) : outcome,
      note: slot % 2 === 0 ? NOTES[(index + slot) % NOTES.length] : null,
      previous_status: lead.status,
      next_status: lead.status,
    });
    // Some schedulable activities of the demo customer are appointments.
    if (SCHEDULABLE_ACTIVITY_TYPES.includes(type) && lead.customer_id === 1 && (index + slot) % 3 === 0) {
      const shape = Math.floor(index / 3) % 4;
      const appointmentStatus = lead.archived_at ? "cancelled" : ["scheduled", "scheduled", "completed", "cancelled"][shape];
      const timed = index % 4 !== 1;
      const hour = 9 + ((index + slot) % 7);
      Object.assign(fields, {
        appointment_status: appointmentStatus,
        appointment_date: context.date(appointmentStatus === "completed" ? -5 - slot : 2 + ((index + slot) % 25)),
        appointment_start_time: timed ? `${pad(hour)}:00${slot % 2 ? ":00" : ""}` : null,
        appointment_end_time: timed ? `${pad(hour + 1)}:30${slot % 2 ? ":00" : ""}` : null,
        appointment_timezone: index % 9 === 4 ? OTHER_ZONE : zone,
        calendar_event_is_completed: appointmentStatus === "completed",
      });
    }
    const activity = table.insert(fields);
    if (activity.appointment_status === "scheduled" || activity.appointment_status === "completed") {
      const event = store.table(CALENDAR_EVENTS).insert(appointmentEvent({ lead, activity, ownerUserId, createdAt: occurredAt }));
      event.is_completed = activity.appointment_status === "completed";
      activity.calendar_event_id = event.id;
    }
  }
}

function liveBusinesses(store, customerId) {
  return store
    .table(BUSINESSES)
    .where((business) => business.customer_id === customerId && !business.is_personal && !business.deleted_at);
}

/** `count` generated leads of one customer spread over its businesses; with `activities`, their histories. */
export function seedCustomerLeads(store, context, customerId, count, { activities = true, seed = 20261213, offset = 0 } = {}) {
  const businesses = liveBusinesses(store, customerId);
  if (businesses.length === 0) return [];
  const random = sequence(seed + customerId + offset);
  const owner = store.usersOf(customerId).find((user) => user.is_owner) ?? null;
  const projectsOf = new Map(
    businesses.map((business) => [
      business.id,
      store.table(PROJECTS).where((project) => project.business_id === business.id && !project.archived_at),
    ]),
  );
  const leads = [];
  for (let step = 0; step < count; step += 1) {
    const index = offset + step;
    const business = businesses[index % businesses.length];
    const lead = store.table(LEADS).insert({
      customer_id: customerId,
      created_at: context.at(-90 + step / 10),
      ...generatedLead(context, random, index, business, projectsOf.get(business.id)),
    });
    if (activities) seedActivities(store, context, random, lead, index, business, owner?.id ?? null);
    syncLeadFollowUpItem(store, lead);
    leads.push(lead);
  }
  return leads;
}

const SEEDED_COUNTS = { 1: 400, 2: 6, 3: 3 };

export default {
  name: LEADS,
  seed(store, context) {
    for (const customer of store.customers.all()) seedCustomerLeads(store, context, customer.id, SEEDED_COUNTS[customer.id] ?? 0);
    // The demo owner picked a colour for leads in the calendar; everyone else has the default.
    const owner = store.usersOf(1).find((user) => user.is_owner);
    if (owner) store.table(LEADS_COLORS).insert({ customer_id: 1, user_id: owner.id, color: "#0f766e" });
  },
  grow(store, context, { count, customerId }) {
    const offset = store.table(LEADS).where((lead) => lead.customer_id === customerId).length;
    // A tenth of the count, as the calendar draws them beside its other growth.
    seedCustomerLeads(store, context, customerId, Math.ceil(count / 10), { activities: false, offset });
  },
};
