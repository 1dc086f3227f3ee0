import type { CalendarProjectTask } from "@/records/calendar";

/** A task whose start or finish was set by hand keeps its dates: it cannot be dragged until unlocked. */
export function isTaskScheduleLocked(task: CalendarProjectTask): boolean {
  return task.manual_start !== null || task.manual_finish !== null;
}
