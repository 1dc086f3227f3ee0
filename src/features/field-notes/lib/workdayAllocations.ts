/** How a task's hours fall on work days where the service sent no split, for its calendar events. */
import { nextWorkDay } from "@/lib/businessWorkDays";
import { addDays, parseIsoDate } from "@/lib/dates";
import { readHours } from "@/lib/taskHours";
import type { ProjectItem, WorkdayAllocation } from "@/records/projects";

const DEFAULT_HOURS_PER_WORKDAY = 8;
// The smallest day the settings take; a smaller one (a stored 0.0001) would split a task into millions of days.
const LEAST_HOURS_PER_WORKDAY = 0.25;

/** 8 unless the business's value is a finite number from a quarter hour to 24. */
export function hoursPerWorkdayOf(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) && value >= LEAST_HOURS_PER_WORKDAY && value <= 24
    ? value
    : DEFAULT_HOURS_PER_WORKDAY;
}

export type AllocatedTask = Pick<
  ProjectItem,
  "estimated_hours" | "scheduled_start" | "manual_start" | "scheduled_workday_allocations"
>;

/**
 * The service's split when it sent one; otherwise the estimate laid over work
 * days from the scheduled start, a full day's hours at a time. A manual start
 * on a day off keeps that day; every later day is a work day. The estimate is
 * at most 10,000 hours (readHours) and a day at least a quarter hour, so the
 * split has at most 40,000 days whatever the records hold.
 */
export function workdayAllocations(
  task: AllocatedTask,
  workDays: readonly unknown[] | null | undefined,
  hoursPerWorkday: unknown,
): WorkdayAllocation[] {
  if (task.scheduled_workday_allocations && task.scheduled_workday_allocations.length > 0)
    return task.scheduled_workday_allocations;
  const total = readHours(task.estimated_hours) ?? 0;
  if (!task.scheduled_start || !(total > 0)) return [];
  const perDay = hoursPerWorkdayOf(hoursPerWorkday);
  // A manual start is taken as it is, so it is checked here; nextWorkDay checks every other date.
  if (!parseIsoDate(task.scheduled_start)) throw new Error("Invalid task date.");
  let date = task.manual_start === task.scheduled_start ? task.scheduled_start : nextWorkDay(task.scheduled_start, workDays);
  const allocations: WorkdayAllocation[] = [];
  let left = total;
  for (let day = 0; day < Math.ceil(total / perDay); day += 1) {
    const hours = Math.min(perDay, left);
    allocations.push({ date, hours });
    left -= hours;
    date = nextWorkDay(addDays(date, 1), workDays);
  }
  return allocations;
}
