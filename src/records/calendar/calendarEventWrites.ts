/**
 * The calendar page's writes of its events and of the project tasks it shows.
 * Each refreshes everything a calendar write can change: the ranges, agendas
 * and reminders (all under "calendar"), the events read one by one, the
 * projects and the timeline of completed history. A move or delete of an event
 * with an external copy also writes that copy: those writes are the calendar
 * page's own (features/calendar/api/linkedEventWrites).
 */
import { errorText } from "@/lib/errorText";
import { projectKeys, unlockTask } from "@/records/projects";
import { writeOptions } from "@/records/resourceWrite";
import { createCalendarEvent, moveTaskFinish, moveTaskStart, updateCalendarEvent } from "./calendarApi";
import { calendarKeys } from "./calendarQueries";
import type { CalendarEvent, CalendarEventInput, CalendarProjectTask } from "./calendarRecords";

/** The timeline's key, named by the service contract. */
const TIMELINE_EVENTS = ["timeline-events"] as const;

export const CALENDAR_WRITE_REFRESHES = [calendarKeys.all, calendarKeys.events, projectKeys.all, TIMELINE_EVENTS] as const;

export const SESSION_REFRESH_MESSAGE =
  "Your session needs to be refreshed. Log out and sign in again, then try saving the event.";
export const CHECK_FIELDS_MESSAGE = "Calendar event could not be saved. Check the required fields and try again.";
export const SAVE_FALLBACK_MESSAGE = "Calendar event could not be saved. Try again.";
export const LOCK_FALLBACK_MESSAGE = "Event lock could not be changed.";
export const TASK_MOVE_FALLBACK_MESSAGE = "Project task could not be moved.";
export const TASK_RESIZE_FALLBACK_MESSAGE = "Project task could not be resized.";
export const UNLOCK_FALLBACK_MESSAGE = "Project task could not be unlocked.";

/** An event to save: a new one, or the changes of the event `eventId`. */
export interface EventSave {
  eventId: number | null;
  body: CalendarEventInput;
}

/** A task's new start ("move") or finish ("resize"); `confirm` lets its dependants shift along. */
export interface TaskScheduleChange {
  task: CalendarProjectTask;
  day: string;
  mode: "move" | "resize";
  confirm: boolean;
}

/** The editor's sentence for a refused save: a lapsed session and missing fields have their own. */
export function explainSaveFailure(failure: unknown): string | null {
  const status = (failure as { status?: unknown } | null)?.status;
  if (status === 401) return SESSION_REFRESH_MESSAGE;
  if (status === 422) return CHECK_FIELDS_MESSAGE;
  return null;
}

export const calendarEventWrites = {
  save: writeOptions({
    write: ({ eventId, body }: EventSave): Promise<CalendarEvent> =>
      eventId === null ? createCalendarEvent(body) : updateCalendarEvent(eventId, body),
    failureText: SAVE_FALLBACK_MESSAGE,
    explainFailure: explainSaveFailure,
    refreshes: CALENDAR_WRITE_REFRESHES,
  }),
  toggleLock: writeOptions({
    write: (event: CalendarEvent) => updateCalendarEvent(event.id, { is_schedule_locked: !event.is_schedule_locked }),
    failureText: LOCK_FALLBACK_MESSAGE,
    refreshes: CALENDAR_WRITE_REFRESHES,
  }),
  scheduleTask: writeOptions({
    write: ({ task, day, mode, confirm }: TaskScheduleChange) =>
      mode === "resize" ? moveTaskFinish(task.id, day, confirm) : moveTaskStart(task.id, day, confirm),
    failureText: TASK_MOVE_FALLBACK_MESSAGE,
    explainFailure: (failure, { mode }) => (mode === "resize" ? errorText(failure, TASK_RESIZE_FALLBACK_MESSAGE) : null),
    refreshes: CALENDAR_WRITE_REFRESHES,
  }),
  unlockTask: writeOptions({
    write: (task: CalendarProjectTask) => unlockTask(task.id, task.manual_start, task.manual_finish),
    failureText: UNLOCK_FALLBACK_MESSAGE,
    refreshes: CALENDAR_WRITE_REFRESHES,
  }),
};
