// The calendar of a date range and the agenda of one day, built from the
// stores that exist: events (recurring ones expanded into occurrences),
// equipment reservations, the scheduled workdays of project tasks with their
// projects, subcontractor visits and lead follow-ups.
import { scoped } from "../../access.mjs";
import { HttpError } from "../../http.mjs";
import { MappedList } from "../../slicedJson.mjs";
import { workedBusinessIds } from "../../shared/businesses.mjs";
import { dateOfDay, dayNumber } from "../../shared/dates.mjs";
import { dueState, reservationsSeenBy } from "../../shared/equipmentSchedule.mjs";
import { leadFollowUpsIn } from "../../shared/leadFollowUps.mjs";
import { visibleProjectIds } from "../../shared/projectAccess.mjs";
import { subcontractorVisitsIn } from "../../shared/subcontractorVisits.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { EQUIPMENT, EQUIPMENT_UPCOMING } from "../../store/seed/equipment.mjs";
import { PROJECT_ITEMS, PROJECTS } from "../../store/seed/projects.mjs";
import { t } from "../../validation.mjs";
import { CALENDAR_AREA, eventsSeenBy, publicEvent } from "./events.mjs";
import { occurrenceDates } from "./recurrence.mjs";

const DEFAULT_TASK_COLOR = "#28534f";
const DEFAULT_WORK_DAYS = [1, 2, 3, 4, 5];
// A completed project still shows among "recently completed" for this long after its last change.
const RECENTLY_COMPLETED_DAYS = 30;

const projectSummary = ({ id, business_id, name, status }) => ({ id, business_id, name, status });

/** The scheduled tasks of the unarchived projects the user may see that touch the range, with their projects. */
function projectFamilies(store, customer, user, start, end) {
  const visible = visibleProjectIds(store, customer, user);
  const projects = scoped(store.table(PROJECTS), customer).filter((project) => visible.has(project.id) && !project.archived_at);
  const byId = new Map(projects.map((project) => [project.id, project]));
  const tasks = scoped(store.table(PROJECT_ITEMS), customer)
    .filter(
      (item) => item.category === "project_tasks" && byId.has(item.project_id) && item.scheduled_start && item.scheduled_finish,
    )
    .filter((item) => item.scheduled_start <= end && item.scheduled_finish >= start)
    .map((item) => {
      const project = byId.get(item.project_id);
      const business = store.table(BUSINESSES).get(project.business_id);
      return {
        id: item.id,
        project_id: project.id,
        project_name: project.name,
        title: item.title,
        task_status: item.task_status ?? "not_started",
        scheduled_start: item.scheduled_start,
        scheduled_finish: item.scheduled_finish,
        scheduled_workday_allocations: item.scheduled_workday_allocations ?? [],
        work_days: item.work_days ?? business?.work_days ?? DEFAULT_WORK_DAYS,
        display_color: business?.color ?? DEFAULT_TASK_COLOR,
        manual_start: item.manual_start,
        manual_finish: item.manual_finish,
      };
    });
  const shownProjectIds = new Set(tasks.map((task) => task.project_id));
  const recentCutoff = dateOfDay(dayNumber(start) - RECENTLY_COMPLETED_DAYS);
  return {
    project_tasks: tasks,
    projects: projects.filter((project) => project.status !== "completed" && shownProjectIds.has(project.id)).map(projectSummary),
    recently_completed_projects: projects
      .filter((project) => project.status === "completed" && (project.estimated_finish ?? "") >= recentCutoff)
      .map(projectSummary),
  };
}

// A calendar page reads at most a six-week month grid; a year and a bit leaves room for other readers.
const MAX_RANGE_DAYS = 400;

/** The occurrences of one event within the range: the event itself, or one per date of its series in the range. */
function occurrencesIn(event, start, end) {
  if (!event.recurrence_rule) return event.end_date < start || event.start_date > end ? [] : [{ event, date: event.start_date }];
  return occurrenceDates(event, start, end).map((date) => ({ event, date }));
}

/** An occurrence as the range answers it: the event, moved to the occurrence's dates for one of a series. */
function occurrenceItem(store, { event, date }) {
  const item = publicEvent(store, event);
  if (!event.recurrence_rule) {
    return { ...item, occurrence: { is_recurring: false, occurrence_id: `${event.id}`, start_date: event.start_date } };
  }
  const length = dayNumber(event.end_date) - dayNumber(event.start_date);
  return {
    ...item,
    start_date: date,
    end_date: dateOfDay(dayNumber(date) + length),
    occurrence: { is_recurring: true, occurrence_id: `${event.id}:${date}`, start_date: date },
  };
}

/** Occurrences in the answer's order: start date, start time, then event. */
function byStart(a, b) {
  return (
    a.date.localeCompare(b.date) || (a.event.start_time ?? "").localeCompare(b.event.start_time ?? "") || a.event.id - b.event.id
  );
}

export function calendarRange({ store, customer, user }, start, end) {
  if (end < start) throw new HttpError(422, "The range must end on or after its start.");
  if (dayNumber(end) - dayNumber(start) > MAX_RANGE_DAYS)
    throw new HttpError(422, `The range may span at most ${MAX_RANGE_DAYS} days.`);
  // A grown calendar holds a hundred thousand events in a month: they are sorted as they are and made
  // into answers a slice at a time as the answer is written.
  const occurrences = eventsSeenBy(store, customer, user).flatMap((event) => occurrencesIn(event, start, end));
  // Reservations of the businesses the user works in, as the equipment pages list them.
  const worked = workedBusinessIds(store, customer, user);
  const reservations = reservationsSeenBy(store, customer).filter(
    (reservation) => worked.has(reservation.business_id) && reservation.end_date >= start && reservation.start_date <= end,
  );
  const families = projectFamilies(store, customer, user, start, end);
  return {
    projects: families.projects,
    recently_completed_projects: families.recently_completed_projects,
    calendar_events: new MappedList(occurrences.sort(byStart), (occurrence) => occurrenceItem(store, occurrence)),
    project_tasks: families.project_tasks,
    equipment_reservations: reservations,
    subcontractor_schedules: subcontractorVisitsIn(store, customer, user, start, end),
    lead_follow_ups: leadFollowUpsIn(store, customer, user, start, end),
  };
}

// The agenda lists open service items due within this many days of its day, besides those already due.
const MAINTENANCE_AHEAD_DAYS = 30;

/** Open service items of the user's live equipment, due on the day or soon after, with the service's due state. */
function upcomingMaintenanceOn({ store, customer, user }, day) {
  const businesses = workedBusinessIds(store, customer, user);
  const horizon = dateOfDay(dayNumber(day) + MAINTENANCE_AHEAD_DAYS);
  return scoped(store.table(EQUIPMENT_UPCOMING), customer).flatMap((item) => {
    const equipment = store.table(EQUIPMENT).get(item.equipment_id);
    if (item.completed || !equipment || equipment.archived_at || !businesses.has(equipment.business_id)) return [];
    const { is_due } = dueState(item, equipment, day);
    if (!is_due && !(item.due_date !== null && item.due_date <= horizon)) return [];
    return [
      {
        id: item.id,
        equipment_id: equipment.id,
        equipment_name: equipment.name,
        service_item: item.service_item,
        due_date: item.due_date,
        is_due,
      },
    ];
  });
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
    handler: (context) => ({
      ...calendarRange(context, context.queryInput.day, context.queryInput.day),
      upcoming_maintenance: upcomingMaintenanceOn(context, context.queryInput.day),
    }),
  },
];
