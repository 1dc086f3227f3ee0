// The calendar of a date range and the agenda of one day, built from the
// stores that exist: events (recurring ones expanded into occurrences) and
// equipment reservations. The other families stay empty until their features
// keep records.
import { HttpError } from "../../http.mjs";
import { t } from "../../validation.mjs";
import { CALENDAR_AREA, eventsSeenBy, publicEvent } from "./events.mjs";
import { reservationsSeenBy } from "./equipmentReservations.mjs";
import { dateOfDay, dayNumber, occurrenceDates } from "./recurrence.mjs";

// A calendar page reads at most a six-week month grid; a year and a bit leaves room for other readers.
const MAX_RANGE_DAYS = 400;

/** The items of one event within the range: the event itself, or one per occurrence of its series. */
function eventItems(store, event, start, end) {
  const item = publicEvent(store, event);
  if (!event.recurrence_rule) {
    if (event.end_date < start || event.start_date > end) return [];
    return [{ ...item, occurrence: { is_recurring: false, occurrence_id: `${event.id}`, start_date: event.start_date } }];
  }
  const length = dayNumber(event.end_date) - dayNumber(event.start_date);
  return occurrenceDates(event, start, end).map((date) => ({
    ...item,
    start_date: date,
    end_date: dateOfDay(dayNumber(date) + length),
    occurrence: { is_recurring: true, occurrence_id: `${event.id}:${date}`, start_date: date },
  }));
}

function byStart(a, b) {
  return a.start_date.localeCompare(b.start_date) || (a.start_time ?? "").localeCompare(b.start_time ?? "") || a.id - b.id;
}

export function calendarRange({ store, customer, user }, start, end) {
  if (end < start) throw new HttpError(422, "The range must end on or after its start.");
  if (dayNumber(end) - dayNumber(start) > MAX_RANGE_DAYS) throw new HttpError(422, `The range may span at most ${MAX_RANGE_DAYS} days.`);
  const events = eventsSeenBy(store, customer, user).flatMap((event) => eventItems(store, event, start, end));
  const reservations = reservationsSeenBy(store, customer).filter((reservation) => reservation.end_date >= start && reservation.start_date <= end);
  return {
    projects: [],
    recently_completed_projects: [],
    calendar_events: events.sort(byStart),
    project_tasks: [],
    equipment_reservations: reservations,
    subcontractor_schedules: [],
    lead_follow_ups: [],
  };
}

export const routes = [
  {
    method: "GET",
    path: "/calendar",
    ...CALENDAR_AREA,
    query: { start: t.date({ required: true }), end: t.date({ required: true }) },
    handler: (context) => calendarRange(context, context.queryInput.start, context.queryInput.end),
  },
  {
    method: "GET",
    path: "/calendar/agenda",
    ...CALENDAR_AREA,
    query: { day: t.date({ required: true }) },
    handler: (context) => calendarRange(context, context.queryInput.day, context.queryInput.day),
  },
];
