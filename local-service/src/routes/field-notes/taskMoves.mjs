// Moving one scheduled task by hand (its start, or its finish) as the calendar's
// drag and drop asks: the task is pinned to its new dates, and tasks that wait
// for it (through predecessors, transitively) and would now start before it
// ends are pushed to the work day after it. Pinned dependants stay put.
import { HttpError } from "../../http.mjs";
import { addDays, daysBetween, weekdayOf } from "../../shared/dates.mjs";
import { allocate, scheduleRules, taskHours, workDayOnOrAfter } from "./scheduleTasks.mjs";

// A finish moved further than this from the task's start is refused: the hours are spread over
// every work day between them, one stored allocation a day.
const MAX_SPAN_YEARS = 100;
const MAX_SPAN_DAYS = Math.round(MAX_SPAN_YEARS * 365.25);
export const SPAN_TOO_LONG = `Project task finish must be within ${MAX_SPAN_YEARS} years of its start.`;

/** The task's hours: its estimate, else the sum of its allocations, else none (either within the hours bound). */
function hoursOf(task) {
  const estimate = taskHours(task.estimated_hours);
  if (estimate !== null) return estimate;
  const allocations = Array.isArray(task.scheduled_workday_allocations) ? task.scheduled_workday_allocations : [];
  return taskHours(allocations.reduce((sum, allocation) => sum + (Number(allocation?.hours) || 0), 0));
}

function rulesOf(task, business) {
  const rules = scheduleRules(business);
  const own = Array.isArray(task.work_days) ? task.work_days.filter((day) => Number.isInteger(day) && day >= 0 && day <= 6) : [];
  return own.length ? { ...rules, workDays: own } : rules;
}

/** The task laid from `start`: its hours over work days, or its calendar length without hours. */
function layFrom(task, start, rules, keepFirstDay) {
  const hours = hoursOf(task);
  if (hours === null) {
    const length = Math.max(0, daysBetween(task.scheduled_start, task.scheduled_finish ?? task.scheduled_start));
    return { scheduled_start: start, scheduled_finish: addDays(start, length), scheduled_workday_allocations: [] };
  }
  const placed = allocate(hours, start, 0, rules, keepFirstDay);
  return {
    scheduled_start: keepFirstDay ? start : placed.allocations[0].date,
    scheduled_finish: placed.lastDay,
    scheduled_workday_allocations: placed.allocations,
  };
}

/** The task's hours spread evenly over the work days from its start to `finish` (all on the start without one). */
function layUntil(task, finish, rules) {
  if (daysBetween(task.scheduled_start, finish) > MAX_SPAN_DAYS) throw new HttpError(422, SPAN_TOO_LONG);
  const days = [];
  for (let day = task.scheduled_start; day <= finish; day = addDays(day, 1)) {
    if (rules.workDays.includes(weekdayOf(day))) days.push(day);
  }
  const hours = hoursOf(task);
  let allocations = [];
  if (hours !== null) {
    const spread = days.length ? days : [task.scheduled_start];
    const share = Math.floor((hours / spread.length) * 100) / 100;
    allocations = spread.map((date, index) => ({
      date,
      hours: index === spread.length - 1 ? Math.round((hours - share * (spread.length - 1)) * 100) / 100 : share,
    }));
  }
  return { scheduled_start: task.scheduled_start, scheduled_finish: finish, scheduled_workday_allocations: allocations };
}

const isPinned = (task) => Boolean(task.manual_start || task.manual_finish);

/**
 * A task's new schedule fields; the moved task's also pin it.
 * @typedef {object} PlannedSchedule
 * @property {string} scheduled_start
 * @property {string} scheduled_finish
 * @property {{ date: string, hours: number }[]} scheduled_workday_allocations
 * @property {string | null} [manual_start]
 * @property {string | null} [manual_finish]
 * @property {boolean} [is_manually_constrained]
 * @property {string} [scheduling_mode]
 */

/**
 * The new schedule fields of the moved task and of every dependant it pushes,
 * by id, in the order they were reached. `change` holds `scheduled_start` or
 * `scheduled_finish`; `tasks` are the project's tasks.
 * @returns {Map<number, PlannedSchedule>}
 */
export function planTaskMove(task, change, tasks, business) {
  const rules = rulesOf(task, business);
  const own =
    change.scheduled_start !== undefined
      ? { ...layFrom(task, change.scheduled_start, rules, true), manual_start: change.scheduled_start, manual_finish: null }
      : {
          ...layUntil(task, change.scheduled_finish, rules),
          manual_start: task.scheduled_start,
          manual_finish: change.scheduled_finish,
        };
  /** @type {Map<number, PlannedSchedule>} */
  const plan = new Map([[task.id, { ...own, is_manually_constrained: true, scheduling_mode: "manual" }]]);
  // Each task's dependants, found once: a long chain is walked in one pass over the project's tasks.
  const dependantsOf = new Map();
  for (const entry of tasks) {
    if (entry.predecessor_id == null) continue;
    if (!dependantsOf.has(entry.predecessor_id)) dependantsOf.set(entry.predecessor_id, []);
    dependantsOf.get(entry.predecessor_id).push(entry);
  }
  const queue = [{ id: task.id, finish: own.scheduled_finish }];
  for (let next = 0; next < queue.length; next += 1) {
    const { id, finish } = queue[next];
    for (const dependant of dependantsOf.get(id) ?? []) {
      if (plan.has(dependant.id) || isPinned(dependant) || !dependant.scheduled_start) continue;
      if (dependant.scheduled_start > finish) continue;
      const dependantRules = rulesOf(dependant, business);
      const fields = layFrom(dependant, workDayOnOrAfter(addDays(finish, 1), dependantRules.workDays), dependantRules, false);
      plan.set(dependant.id, fields);
      queue.push({ id: dependant.id, finish: fields.scheduled_finish });
    }
  }
  return plan;
}
