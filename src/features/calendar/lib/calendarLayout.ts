/**
 * Where items sit in the calendar grid: which days a project task works, how
 * multi-day events and task workdays are cut into week-row bars and stacked in
 * lanes, and the keys of drop targets.
 */
import { normalizeWorkDays } from "@/lib/businessWorkDays";
import { addDays, weekdayOf } from "@/lib/dates";
import type { CalendarEvent, CalendarProjectTask } from "@/records/calendar";

export interface CalendarDropTarget {
  date: string;
  startTime?: string;
  allDay?: boolean;
}

export interface EventBar {
  event: CalendarEvent;
  start: string;
  finish: string;
  lane: number;
}

export interface TaskBarSegment {
  task: CalendarProjectTask;
  start: string;
  finish: string;
  lane: number;
  hidden: boolean;
}

export interface TaskResizePreview {
  task: CalendarProjectTask;
  finish: string;
}

/** Start times offered by the day view's drop zones, hourly from 07:00 to 17:00. */
export const CALENDAR_DROP_TIMES: readonly string[] = Array.from(
  { length: 11 },
  (_, index) => `${String(7 + index).padStart(2, "0")}:00`,
);

export function dropTargetKey(target: CalendarDropTarget): string {
  if (target.startTime) return `${target.date}:${target.startTime.slice(0, 5)}`;
  if (target.allDay) return `${target.date}:all-day`;
  return target.date;
}

function isWorkWeekday(task: CalendarProjectTask, date: string): boolean {
  return normalizeWorkDays(task.work_days).includes(weekdayOf(date));
}

export function isTaskWorkDay(task: CalendarProjectTask, date: string): boolean {
  if (!task.scheduled_start || !task.scheduled_finish) return false;
  if (date < task.scheduled_start || date > task.scheduled_finish) return false;
  if (!isWorkWeekday(task, date)) return false;
  const allocations = task.scheduled_workday_allocations ?? [];
  if (task.manual_finish || allocations.length === 0) return true;
  return allocations.some((allocation) => allocation.date === date && Number(allocation.hours) > 0);
}

export function isMultiDayEvent(event: CalendarEvent): boolean {
  return event.end_date > event.start_date;
}

/** Gives each bar the first lane whose last bar finished before it starts. */
function assignLanes<Bar extends { start: string; finish: string; lane: number }>(bars: Bar[]): void {
  const laneFinishes: string[] = [];
  for (const bar of bars) {
    let lane = laneFinishes.findIndex((finish) => finish < bar.start);
    if (lane === -1) lane = laneFinishes.length;
    laneFinishes[lane] = bar.finish;
    bar.lane = lane;
  }
}

export function layoutEventBars(events: readonly CalendarEvent[], row: readonly string[]): EventBar[] {
  const bars: EventBar[] = [];
  for (const event of events) {
    if (!isMultiDayEvent(event)) continue;
    const covered = row.filter((date) => date >= event.start_date && date <= event.end_date);
    if (covered.length === 0) continue;
    bars.push({ event, start: covered[0], finish: covered[covered.length - 1], lane: 0 });
  }
  bars.sort(
    (a, b) => a.start.localeCompare(b.start) || a.event.start_date.localeCompare(b.event.start_date) || a.event.id - b.event.id,
  );
  assignLanes(bars);
  return bars;
}

function taskSegments(task: CalendarProjectTask, row: readonly string[], limit: string, respectAllocations: boolean) {
  const segments: TaskBarSegment[] = [];
  if (!task.scheduled_start) return segments;
  for (const date of row) {
    if (date < task.scheduled_start || date > limit || !isWorkWeekday(task, date)) continue;
    if (respectAllocations && !isTaskWorkDay(task, date)) continue;
    const last = segments[segments.length - 1];
    if (last && addDays(last.finish, 1) === date) last.finish = date;
    else segments.push({ task, start: date, finish: date, lane: 0, hidden: false });
  }
  return segments;
}

/** The segments of the tasks' workdays within `row`, a week of dates in order. */
export function layoutTaskBars(
  tasks: readonly CalendarProjectTask[],
  row: readonly string[],
  preview: TaskResizePreview | null = null,
): TaskBarSegment[] {
  const visible: TaskBarSegment[] = [];
  const hidden: TaskBarSegment[] = [];
  const first = row[0];
  const last = row[row.length - 1];
  for (const task of tasks) {
    const previewed = preview !== null && preview.task.id === task.id;
    if (!previewed) {
      // A range holds the tasks of all its weeks: one scheduled wholly before or after this row has no day in it.
      const { scheduled_start: start, scheduled_finish: finish } = task;
      if (start && finish && start <= last && finish >= first) visible.push(...taskSegments(task, row, finish, true));
      continue;
    }
    const shown = taskSegments(task, row, preview.finish, false);
    visible.push(...shown);
    if (task.scheduled_finish) {
      const starts = new Set(shown.map((segment) => segment.start));
      for (const segment of taskSegments(task, row, task.scheduled_finish, true)) {
        if (!starts.has(segment.start)) hidden.push({ ...segment, hidden: true });
      }
    }
  }
  // A stable sort keeps the answer's order, then each task's own segment order, on equal starts.
  const ordered = [...visible].sort((a, b) => a.start.localeCompare(b.start));
  assignLanes(ordered);
  return [...ordered, ...hidden];
}
