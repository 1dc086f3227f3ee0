// Calendar events and their export records. Business events are seen by every
// member with the calendar area; personal events by their owner alone. Every
// change raises the event's version; export records keep what the client sent
// (the instants included, character for character).
import { HttpError, created, noContent } from "../../http.mjs";
import { createRecord, deleteRecord, updateRecord } from "../../records.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { PROJECTS } from "../../store/seed/projectTables.mjs";
import { businessesOf } from "../../shared/businesses.mjs";
import { maySeeProject } from "../../shared/projectAccess.mjs";
import { CALENDAR_EVENTS, EXPORT_PROVIDERS, newCalendarEvent } from "../../store/seed/calendar.mjs";
import { t, validationFailure, valueError } from "../../validation.mjs";
import { dayNumber } from "../../shared/dates.mjs";
import { ruleProblem } from "./recurrence.mjs";

export const CALENDAR_AREA = {
  role: "employee",
  area: "calendar",
  refusal: "Your Owner has not granted access to the calendar.",
};
const NOT_FOUND = "Calendar event not found.";
const PERSONAL_COLOR = "#28534f";
const COLOR = /^#[0-9a-fA-F]{6}$/;

export const EVENT_FIELDS = {
  title: t.string({ required: true, trim: true, max: 255 }),
  category: t.enum(["business", "personal"], { default: "business" }),
  business_id: t.integer({ nullable: true, default: null }),
  project_id: t.integer({ nullable: true, default: null }),
  event_type: t.string({ trim: true, max: 50, default: "general" }),
  start_date: t.date({ required: true }),
  end_date: t.date({ required: true }),
  all_day: t.boolean({ default: false }),
  start_time: t.time({ nullable: true, default: null }),
  end_time: t.time({ nullable: true, default: null }),
  timezone: t.timezone({ required: true }),
  personal_color: t.string({
    nullable: true,
    pattern: COLOR,
    message: "Color must be # followed by six hex digits",
    default: null,
  }),
  recurrence_rule: t.string({
    nullable: true,
    trim: true,
    max: 500,
    default: null,
    refine: (rule) => (rule === "" ? null : ruleProblem(rule)),
  }),
  notes: t.string({ nullable: true, max: 8000, default: null }),
  reminder_minutes: t.integer({ nullable: true, min: 0, max: 40320, default: 15 }),
  reminder_time: t.time({ default: "08:00" }),
};

const UPDATE_FIELDS = { ...EVENT_FIELDS, is_completed: t.boolean(), is_schedule_locked: t.boolean() };

const EXPORT_FIELDS = {
  destination_calendar_id: t.string({ nullable: true, max: 2000, default: null }),
  external_event_id: t.string({ nullable: true, max: 2000, default: null }),
  export_status: t.enum(["exported", "missing", "failed"], { required: true }),
  exported_event_version: t.integer({ required: true, min: 0 }),
  exported_at: t.string({ nullable: true, max: 64, default: null }),
  last_error: t.string({ nullable: true, max: 8000, default: null }),
};

/** The shared businesses the user works in: the workspaces their business events may be in. */
function eventBusinessIds(store, customer, user) {
  return new Set(
    businessesOf(store, customer, user)
      .filter((business) => !business.is_personal)
      .map((business) => business.id),
  );
}

/** The events the member sees: the business events of the businesses they work in, and their own personal ones. */
export function eventsSeenBy(store, customer, user) {
  const businesses = eventBusinessIds(store, customer, user);
  return store
    .table(CALENDAR_EVENTS)
    .where(
      (event) =>
        event.customer_id === customer.id &&
        (event.category === "personal" ? event.owner_user_id === user.id : businesses.has(event.business_id)),
    );
}

/** The event as the service answers it, with its computed display colour. */
export function publicEvent(store, event) {
  const { customer_id: _customer, owner_user_id: _owner, ...fields } = event;
  const business = event.business_id === null ? null : store.table(BUSINESSES).get(event.business_id);
  const display_color = event.category === "personal" ? (event.personal_color ?? PERSONAL_COLOR) : (business?.color ?? null);
  return { ...fields, display_color, exports: event.exports.map((record) => ({ ...record })) };
}

/** The member's event of the path; 404 for a missing one and for one they do not see. */
export function findEvent({ store, customer, user, params }) {
  const event = store.table(CALENDAR_EVENTS).get(params.id);
  if (!event || event.customer_id !== customer.id || !eventsSeenBy(store, customer, user).includes(event))
    throw new HttpError(404, NOT_FOUND);
  return event;
}

/**
 * The checks across fields of a whole event: its workspace, its project when
 * `linked` (a new link: one the user may see, of the event's business), dates,
 * times and colour.
 */
function checkEvent({ store, customer, user }, event, linked) {
  const errors = [];
  const at = (field, message) => errors.push(valueError(["body", field], message));
  if (event.category === "business") {
    if (!eventBusinessIds(store, customer, user).has(event.business_id)) at("business_id", "Choose one of your businesses");
  } else if (event.business_id !== null) at("business_id", "A personal event belongs to no business");
  if (linked && event.project_id !== null) {
    const project = store.table(PROJECTS).get(event.project_id);
    if (!project || !maySeeProject(store, customer, user, project) || project.business_id !== event.business_id) {
      at("project_id", "Choose a project of this business");
    }
  }
  if (dayNumber(event.end_date) < dayNumber(event.start_date)) at("end_date", "End date must be on or after the start date");
  if (!event.all_day) {
    if (!event.start_time) at("start_time", "Start time is required");
    if (!event.end_time) at("end_time", "End time is required");
    if (
      event.start_time &&
      event.end_time &&
      event.start_date === event.end_date &&
      event.end_time.slice(0, 5) <= event.start_time.slice(0, 5)
    ) {
      at("end_time", "End time must be after the start time");
    }
  }
  if (errors.length > 0) throw validationFailure(errors);
}

/** Stored shape of checked input: no times for all-day events, no colour for business ones, no empty rule. */
function cleanEvent(event) {
  if (event.all_day) Object.assign(event, { start_time: null, end_time: null });
  if (event.category === "business") event.personal_color = null;
  if (event.recurrence_rule === "") event.recurrence_rule = null;
  return event;
}

export const routes = [
  {
    method: "POST",
    path: "/calendar/events",
    ...CALENDAR_AREA,
    body: EVENT_FIELDS,
    handler(context) {
      const { store, customer, user, input } = context;
      const values = cleanEvent({ ...input, business_id: input.category === "personal" ? null : input.business_id });
      checkEvent(context, values, true);
      const event = createRecord(
        context,
        CALENDAR_EVENTS,
        newCalendarEvent({ ...values, customer_id: customer.id, owner_user_id: user.id }),
        { objectType: "calendar_event" },
      );
      return created(publicEvent(store, event));
    },
  },
  {
    method: "GET",
    path: "/calendar/events/:id",
    ...CALENDAR_AREA,
    handler: (context) => publicEvent(context.store, findEvent(context)),
  },
  {
    method: "PATCH",
    path: "/calendar/events/:id",
    ...CALENDAR_AREA,
    body: UPDATE_FIELDS,
    partial: true,
    handler(context) {
      const { store, input } = context;
      const event = findEvent(context);
      const changed = cleanEvent({ ...event, ...input });
      if (input.category === "personal") changed.business_id = null;
      checkEvent(context, changed, changed.project_id !== event.project_id);
      updateRecord(
        context,
        event,
        { ...changed, version: event.version + 1, updated_at: store.now().toISOString() },
        { objectType: "calendar_event" },
      );
      return publicEvent(store, event);
    },
  },
  {
    method: "DELETE",
    path: "/calendar/events/:id",
    ...CALENDAR_AREA,
    handler(context) {
      deleteRecord(context, CALENDAR_EVENTS, findEvent(context), { objectType: "calendar_event" });
      return noContent();
    },
  },
  {
    method: "PUT",
    path: "/calendar/events/:id/exports/:provider",
    ...CALENDAR_AREA,
    body: EXPORT_FIELDS,
    handler(context) {
      const { params, input } = context;
      const event = findEvent(context);
      if (!EXPORT_PROVIDERS.includes(params.provider)) throw new HttpError(404, "Unknown calendar provider.");
      const record = { provider: params.provider, ...input };
      const index = event.exports.findIndex((item) => item.provider === params.provider);
      if (index < 0) event.exports.push(record);
      else event.exports[index] = record;
      return record;
    },
  },
  {
    method: "DELETE",
    path: "/calendar/events/:id/exports/:provider",
    ...CALENDAR_AREA,
    handler(context) {
      const event = findEvent(context);
      event.exports = event.exports.filter((item) => item.provider !== context.params.provider);
      return noContent();
    },
  },
];
