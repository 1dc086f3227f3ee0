// A lead's activity history: the list, logging an activity (which moves the
// lead's last contact, follow-up and status, and turns a scheduled appointment
// into a calendar event), and the later change of a scheduled appointment,
// which moves, completes or removes its calendar event.
import { HttpError, created } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { createRecord, deleteRecord, updateRecord } from "../../records.mjs";
import { CALENDAR_EVENTS } from "../../store/seed/calendar.mjs";
import {
  LEAD_ACTIVITIES,
  LEAD_ACTIVITY_TYPES,
  SCHEDULABLE_ACTIVITY_TYPES,
  appointmentEvent,
  newLeadActivity,
  syncLeadFollowUpItem,
} from "../../store/seed/leads.mjs";
import { t, validationFailure, valueError } from "../../validation.mjs";
import { LEADS_AREA, activitiesOf, applyLeadChanges, findLead, publicActivity, publicLead } from "./leadAccess.mjs";

const TIME = /^([01]\d|2[0-3]):[0-5]\d(:[0-5]\d)?$/;
// Appointment times: a time of day, or an empty text for an all-day appointment.
const appointmentTime = () =>
  t.string({
    nullable: true,
    trim: true,
    pattern: /^$|^([01]\d|2[0-3]):[0-5]\d(:[0-5]\d)?$/,
    message: "Use a time of day HH:MM",
  });

const NEW_ACTIVITY = {
  activity_type: t.enum(LEAD_ACTIVITY_TYPES, { required: true }),
  outcome: t.string({ nullable: true, trim: true, max: 255 }),
  note: t.string({ nullable: true, trim: true, max: 8000 }),
  activity_date: t.date({ required: true }),
  next_follow_up_date: t.date({ nullable: true }),
  next_follow_up_time: t.time({ nullable: true }),
  status: t.enum(["active", "waiting", "lost"], { nullable: true, default: null }),
  add_to_calendar: t.boolean({ default: false }),
  appointment_date: t.date({ nullable: true, default: null }),
  appointment_start_time: appointmentTime(),
  appointment_end_time: appointmentTime(),
  appointment_timezone: t.timezone({ required: true }),
};

const ACTIVITY_CHANGES = {
  activity_type: t.enum(SCHEDULABLE_ACTIVITY_TYPES),
  note: t.string({ nullable: true, trim: true, max: 8000 }),
  appointment_date: t.date({ nullable: true }),
  appointment_start_time: appointmentTime(),
  appointment_end_time: appointmentTime(),
  appointment_timezone: t.timezone(),
  appointment_status: t.enum(["scheduled", "completed", "cancelled"]),
};

const timeOrNull = (text) => (text && TIME.test(text) ? text.slice(0, 5) : null);

/** The checks of an appointment's date and times; `field` names the body field of each message. */
function appointmentProblems({ scheduled, date, start, end }) {
  const errors = [];
  const at = (field, message) => errors.push(valueError(["body", field], message));
  if (scheduled && !date) at("appointment_date", "Choose an appointment date");
  if (Boolean(start) !== Boolean(end))
    at("appointment_end_time", "Give both a start and an end time, or neither for an all-day appointment");
  else if (start && end && end <= start) at("appointment_end_time", "The end time must be after the start time");
  return errors;
}

function findActivity({ store, params }, lead) {
  const activity = store.table(LEAD_ACTIVITIES).get(params.activityId);
  if (!activity || activity.lead_id !== lead.id || activity.customer_id !== lead.customer_id)
    throw new HttpError(404, "Activity not found.");
  return activity;
}

export const routes = [
  {
    method: "GET",
    path: "/leads/:id/activities",
    ...LEADS_AREA,
    handler: (context) => activitiesOf(context.store, findLead(context)).map(publicActivity),
  },
  {
    method: "POST",
    path: "/leads/:id/activities",
    ...LEADS_AREA,
    body: NEW_ACTIVITY,
    handler(context) {
      const { store, user, input } = context;
      const lead = findLead(context);
      if (lead.archived_at) throw new HttpError(409, "Archived leads take no new activities.");
      const converted = lead.status === "converted";
      const changesFollowUp = input.next_follow_up_date !== undefined || input.next_follow_up_time !== undefined;
      const errors = [];
      const at = (field, message) => errors.push(valueError(["body", field], message));
      if (converted && (changesFollowUp || input.status))
        at(changesFollowUp ? "next_follow_up_date" : "status", "Converted leads are not rescheduled");
      if (!input.next_follow_up_date && input.next_follow_up_time)
        at("next_follow_up_time", "A follow-up time needs a follow-up date");
      const start = timeOrNull(input.appointment_start_time);
      const end = timeOrNull(input.appointment_end_time);
      if (input.add_to_calendar) {
        if (!SCHEDULABLE_ACTIVITY_TYPES.includes(input.activity_type))
          at("add_to_calendar", "This activity type cannot be scheduled");
        errors.push(...appointmentProblems({ scheduled: true, date: input.appointment_date, start, end }));
      }
      if (errors.length > 0) throw validationFailure(errors);

      const previousStatus = lead.status;
      lead.last_contact_date = input.activity_date;
      applyLeadChanges(
        context,
        lead,
        changesFollowUp
          ? {
              next_follow_up_date: input.next_follow_up_date ?? null,
              next_follow_up_time: input.next_follow_up_time ?? null,
              status: input.status,
            }
          : { status: input.status },
      );
      const activity = store.table(LEAD_ACTIVITIES).insert(
        newLeadActivity({
          customer_id: lead.customer_id,
          lead_id: lead.id,
          activity_type: input.activity_type,
          outcome: input.outcome || null,
          note: input.note || null,
          occurred_at: store.now().toISOString(),
          actor_name: user.full_name,
          previous_status: previousStatus,
          next_status: lead.status,
          ...(input.add_to_calendar
            ? {
                appointment_status: "scheduled",
                appointment_date: input.appointment_date,
                appointment_start_time: start,
                appointment_end_time: end,
                appointment_timezone: input.appointment_timezone,
              }
            : {}),
        }),
      );
      if (input.add_to_calendar) {
        const event = createRecord(
          context,
          CALENDAR_EVENTS,
          appointmentEvent({ lead, activity, ownerUserId: user.id, createdAt: activity.occurred_at }),
          { objectType: "calendar_event" },
        );
        activity.calendar_event_id = event.id;
      }
      syncLeadFollowUpItem(store, lead);
      recordHistory(context, {
        eventType: "update",
        objectType: "lead",
        record: lead,
        title: lead.customer_name,
        summary: `Lead activity logged: ${lead.customer_name}`,
      });
      return created({ lead: publicLead(lead), activity: publicActivity(activity) });
    },
  },
  {
    method: "PATCH",
    path: "/leads/:id/activities/:activityId",
    ...LEADS_AREA,
    body: ACTIVITY_CHANGES,
    partial: true,
    handler(context) {
      const { store, input } = context;
      const lead = findLead(context);
      const activity = findActivity(context, lead);
      if (activity.is_system || !activity.appointment_status)
        throw new HttpError(409, "Only scheduled activities can be changed.");
      if (activity.appointment_status === "cancelled") throw new HttpError(409, "A cancelled activity cannot be changed.");
      const next = { ...activity, ...input };
      const start =
        input.appointment_start_time === undefined
          ? timeOrNull(activity.appointment_start_time)
          : timeOrNull(input.appointment_start_time);
      const end =
        input.appointment_end_time === undefined
          ? timeOrNull(activity.appointment_end_time)
          : timeOrNull(input.appointment_end_time);
      if (next.appointment_status !== "cancelled") {
        const errors = appointmentProblems({
          scheduled: next.appointment_status === "scheduled",
          date: next.appointment_date,
          start,
          end,
        });
        if (errors.length > 0) throw validationFailure(errors);
      }
      Object.assign(activity, input, {
        appointment_start_time: start,
        appointment_end_time: end,
        note: input.note === undefined ? activity.note : input.note || null,
        calendar_event_is_completed: next.appointment_status === "completed",
      });
      const events = store.table(CALENDAR_EVENTS);
      const event = activity.calendar_event_id === null ? null : events.get(activity.calendar_event_id);
      if (activity.appointment_status === "cancelled") {
        if (event) deleteRecord(context, CALENDAR_EVENTS, event, { objectType: "calendar_event" });
        activity.calendar_event_id = null;
      } else if (event) {
        const moved = appointmentEvent({ lead, activity, ownerUserId: event.owner_user_id, createdAt: event.created_at });
        const changes = {
          title: moved.title,
          start_date: moved.start_date,
          end_date: moved.end_date,
          all_day: moved.all_day,
          start_time: moved.start_time,
          end_time: moved.end_time,
          timezone: moved.timezone,
          notes: moved.notes,
          is_completed: activity.appointment_status === "completed",
          version: event.version + 1,
          updated_at: store.now().toISOString(),
        };
        updateRecord(context, event, changes, { objectType: "calendar_event" });
      }
      return publicActivity(activity);
    },
  },
];
