// The schedule of a project's tasks, as the service generates it: one crew
// works the tasks one after another, filling each work day up to the business's
// hours per workday (a task may start on the day its forerunner ends). Tasks go
// in list order, except that a task waits for its predecessor. Tasks pinned by
// manual dates stay where they are and take none of the crew's hours.
//
// Stored values set how long the work takes, so they are read within bounds:
// at most MAX_TASK_HOURS per task and at least a quarter hour per work day,
// which keeps one task to 40,000 work days (a stored 1e308 hours once never
// finished, as 1e308 - 8 is 1e308).
import { addDays, weekdayOf } from "../../shared/dates.mjs";

export const MAX_TASK_HOURS = 10_000;
const MIN_HOURS_PER_WORKDAY = 0.25;

/** The first work day on or after the date (work days numbered Sunday 0). */
export function workDayOnOrAfter(date, workDays) {
  let day = date;
  for (let step = 0; step < 7 && !workDays.includes(weekdayOf(day)); step += 1) day = addDays(day, 1);
  return day;
}

/** Hours a task can be scheduled with (a number or decimal text above 0, at most MAX_TASK_HOURS), else null. */
export function taskHours(value) {
  const hours = value === null || value === undefined ? NaN : Number(value);
  return Number.isFinite(hours) && hours > 0 && hours <= MAX_TASK_HOURS ? hours : null;
}

const isBeyondBound = (value) => value !== null && value !== undefined && Number(value) > MAX_TASK_HOURS;

/** The business's rules with the service's fallbacks. */
export function scheduleRules(business) {
  const days = Array.isArray(business?.work_days)
    ? business.work_days.filter((day) => Number.isInteger(day) && day >= 0 && day <= 6)
    : [];
  const perDay = Number(business?.hours_per_workday);
  return {
    workDays: days.length ? days : [1, 2, 3, 4, 5],
    hoursPerDay: Number.isFinite(perDay) && perDay >= MIN_HOURS_PER_WORKDAY && perDay <= 24 ? perDay : 8,
  };
}

/**
 * Tasks in list order, each after its predecessor; a loop is broken at the task that closes it.
 * Chains are walked without recursion: a chain of tens of thousands of tasks must not overflow the stack.
 */
function workingOrder(tasks, warnings) {
  const byId = new Map(tasks.map((task) => [task.id, task]));
  const placed = new Set();
  const visiting = new Set();
  const order = [];
  const reportedLoops = new Set();
  for (const first of tasks) {
    // The chain from this task back to a task already placed (or the start of the chain), then placed from its far end.
    const chain = [];
    let task = first;
    while (task && !placed.has(task.id) && !visiting.has(task.id)) {
      visiting.add(task.id);
      chain.push(task);
      const predecessor = byId.get(task.predecessor_id);
      if (predecessor && visiting.has(predecessor.id)) {
        const key = [task.id, predecessor.id].sort().join(":");
        if (!reportedLoops.has(key)) {
          reportedLoops.add(key);
          warnings.push(
            `Predecessor loop between "${predecessor.title}" and "${task.title}": the loop was ignored and they follow list order.`,
          );
        }
        break;
      }
      task = predecessor;
    }
    for (const entry of chain.reverse()) {
      visiting.delete(entry.id);
      placed.add(entry.id);
      order.push(entry);
    }
  }
  return order;
}

/**
 * Hours laid over work days from `day`, the first day having `used` hours taken already. `hours` come
 * through taskHours and the rules through scheduleRules, so the loop runs at most 40,000 work days.
 */
export function allocate(hours, day, used, { workDays, hoursPerDay }, keepFirstDay = false) {
  const allocations = [];
  let current = keepFirstDay ? day : workDayOnOrAfter(day, workDays);
  let taken = keepFirstDay || current === day ? used : 0;
  let left = hours;
  while (left > 1e-9) {
    const room = hoursPerDay - taken;
    if (room <= 1e-9) {
      current = workDayOnOrAfter(addDays(current, 1), workDays);
      taken = 0;
      continue;
    }
    const share = Math.min(room, left);
    allocations.push({ date: current, hours: Math.round(share * 100) / 100 });
    left -= share;
    taken += share;
  }
  return { allocations, lastDay: current, usedOnLastDay: taken };
}

/**
 * The new schedule fields of every task (by id) and the project's projected
 * finish, with the warnings the generation gives. `tasks` are the project's
 * task items in list order.
 */
export function generateSchedule(startDate, tasks, business) {
  const rules = scheduleRules(business);
  const warnings = [];
  const results = new Map();
  let cursor = { day: workDayOnOrAfter(startDate, rules.workDays), used: 0 };

  for (const task of workingOrder(tasks, warnings)) {
    const hours = taskHours(task.estimated_hours);
    const predecessor = results.get(task.predecessor_id);
    if (task.is_manually_constrained && (task.manual_start || task.manual_finish)) {
      const start = task.manual_start ?? task.manual_finish;
      const placed = hours === null ? null : allocate(hours, start, 0, rules, true);
      results.set(task.id, {
        scheduled_start: start,
        scheduled_finish: task.manual_finish ?? placed?.lastDay ?? start,
        scheduled_workday_allocations: placed?.allocations ?? [],
      });
      continue;
    }
    // A task starts no earlier than the work day after its predecessor ends.
    if (predecessor) {
      const after = workDayOnOrAfter(addDays(predecessor.scheduled_finish, 1), rules.workDays);
      if (after > cursor.day) cursor = { day: after, used: 0 };
    }
    if (hours === null) {
      warnings.push(
        isBeyondBound(task.estimated_hours)
          ? `"${task.title}" has more than ${MAX_TASK_HOURS.toLocaleString("en-US")} estimated hours: it was scheduled as one day without hours.`
          : `"${task.title}" has no estimated hours: it was scheduled as one day without hours.`,
      );
      results.set(task.id, { scheduled_start: cursor.day, scheduled_finish: cursor.day, scheduled_workday_allocations: [] });
      continue;
    }
    const placed = allocate(hours, cursor.day, cursor.used, rules);
    results.set(task.id, {
      scheduled_start: placed.allocations[0].date,
      scheduled_finish: placed.lastDay,
      scheduled_workday_allocations: placed.allocations,
    });
    cursor = { day: placed.lastDay, used: placed.usedOnLastDay };
  }
  const finishes = [...results.values()].map((result) => result.scheduled_finish).sort();
  return { results, estimatedFinish: finishes.at(-1) ?? null, warnings };
}
