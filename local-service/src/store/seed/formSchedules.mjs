// The field-form tables, the form every business is offered, and how the
// service turns schedules into pending reports: one report per required
// weekday from the schedule's first day up to today in the business's time
// zone. The required weekdays are the schedule's own, else its form's, else
// the business's work days (an unknown zone counts as the default one). The
// field-forms seed and routes both make reports this way.
import { scoped } from "../../access.mjs";
import { DEFAULT_ZONE, addDays, dateInZone, resolveZone, weekdayOf } from "../../shared/dates.mjs";
import { BUSINESSES } from "./businesses.mjs";
import { PROJECTS } from "./projects.mjs";

export const FORM_TEMPLATES = "form-templates";
export const FORM_SCHEDULES = "form-schedules";
export const FIELD_REPORTS = "field-reports";
export const REPORT_PHOTOS = "report-photos";

/** The form every business is offered until it stores its own copy (listed with id 0). */
export const OFFERED_FORM = Object.freeze({
  id: 0,
  title: "End-of-day report",
  require_photos: true,
  required_days: null,
  version: 1,
  fields: [
    ["work_completed", "Work completed today"],
    ["crew", "Crew and subcontractors on site"],
    ["materials", "Materials used or needed"],
    ["issues", "Delays, safety concerns or decisions needed"],
    ["tomorrow", "Plan for the next workday"],
  ].map(([id, label]) => ({ id, label, type: "textarea", required: true, options: [] })),
});

const DEFAULT_WORK_DAYS = [1, 2, 3, 4, 5];

/** An employee's name as the forms show it. */
export function userName(store, id) {
  return store.users.get(id)?.full_name || "Employee";
}

/** A list of weekdays, sorted, without repeats; anything unusable gives the default work week. */
export function normalizeWorkDays(days) {
  if (!Array.isArray(days) || days.length === 0 || !days.every((day) => Number.isInteger(day) && day >= 0 && day <= 6))
    return DEFAULT_WORK_DAYS;
  return [...new Set(days)].sort((a, b) => a - b);
}

/** The weekdays a schedule repeats on. */
export function requiredDaysOf(schedule, template, business) {
  if (Array.isArray(schedule.required_days) && schedule.required_days.length > 0)
    return normalizeWorkDays(schedule.required_days);
  if (Array.isArray(template?.required_days) && template.required_days.length > 0)
    return normalizeWorkDays(template.required_days);
  return normalizeWorkDays(business?.work_days);
}

/** Every date from `from` to `through` (both included) that falls on one of the weekdays. */
export function requiredDates(from, through, weekdays) {
  const dates = [];
  for (let date = from; date <= through; date = addDays(date, 1)) if (weekdays.includes(weekdayOf(date))) dates.push(date);
  return dates;
}

/** A pending report of a schedule for one date, with the form as it is now. */
export function newPendingReport(store, schedule, template, dueDate) {
  const business = store.table(BUSINESSES).get(schedule.business_id);
  const project = store.table(PROJECTS).get(schedule.project_id);
  return {
    customer_id: schedule.customer_id,
    business_id: schedule.business_id,
    project_id: schedule.project_id,
    template_id: schedule.template_id,
    schedule_id: schedule.id,
    assignee_id: schedule.assignee_id,
    status: "pending",
    version: 1,
    answers: {},
    definition: {
      title: template.title,
      fields: structuredClone(template.fields),
      business_timezone: business?.timezone || DEFAULT_ZONE,
      project_name: project?.name ?? `Project #${schedule.project_id}`,
      assignee_name: userName(store, schedule.assignee_id),
    },
    due_date: dueDate,
    submitted_at: null,
    submitter_name: null,
  };
}

/**
 * Creates the pending reports that have come due since each schedule was last
 * looked at. A schedule remembers the last date it was brought up to, so a
 * change of work days applies from then on and made reports stay as they are.
 */
export function bringSchedulesUpToDate(store, customer) {
  const reports = store.table(FIELD_REPORTS);
  for (const schedule of scoped(store.table(FORM_SCHEDULES), customer)) {
    const business = store.table(BUSINESSES).get(schedule.business_id);
    const template = store.table(FORM_TEMPLATES).get(schedule.template_id);
    if (!template || template.deleted_at) continue;
    const today = dateInZone(store.now(), resolveZone(business?.timezone));
    const from = schedule.generated_through ? addDays(schedule.generated_through, 1) : schedule.starts_on;
    if (from > today) continue;
    for (const dueDate of requiredDates(from, today, requiredDaysOf(schedule, template, business))) {
      reports.insert(newPendingReport(store, schedule, template, dueDate));
    }
    schedule.generated_through = today;
  }
}
