/**
 * What a drop does to an event: the body of the moved or resized event (dates,
 * times, weekly rule) and the stored event with that body laid over it. Dates
 * are calendar days; day steps and counts never go through the device's zone,
 * so a daylight-saving change never shifts a day.
 */
import { addDays, daysBetween, weekdayOf } from "@/lib/dates";
import type { CalendarEvent, CalendarEventInput } from "@/records/calendar";
import type { CalendarDropTarget } from "../lib/calendarLayout";

export const LOCKED_EVENT_MESSAGE = "Unlock this event before moving or resizing it.";
export const FINISH_BEFORE_START_MESSAGE = "An event cannot finish before it starts.";
export const END_TIME_MESSAGE = "The end time must be after the start time. Edit the event to change its times.";

/** A drop target of an event drag: `resize` says the resize handle was dragged. */
export type EventDropTarget = CalendarDropTarget & { resize?: boolean };

export type MovedEventBody = Omit<CalendarEventInput, "category"> & Pick<CalendarEvent, "category" | "is_completed">;

const clock = (time: string | null | undefined): string | null => (time ? time.slice(0, 5) : null);

function minutesOf(time: string): number {
  const [hours, minutes] = time.split(":").map(Number);
  return hours * 60 + minutes;
}

function clockOf(minutes: number): string {
  return `${String(Math.floor(minutes / 60)).padStart(2, "0")}:${String(minutes % 60).padStart(2, "0")}`;
}

const LAST_MINUTE = 23 * 60 + 59;

export function movedEventTimes(
  stored: Pick<CalendarEvent, "all_day" | "start_time" | "end_time">,
  target: CalendarDropTarget,
): Pick<CalendarEvent, "all_day" | "start_time" | "end_time"> {
  if (target.allDay && !target.startTime) return { all_day: true, start_time: null, end_time: null };
  if (!target.startTime) {
    if (stored.all_day) return { all_day: true, start_time: null, end_time: null };
    return { all_day: false, start_time: clock(stored.start_time), end_time: clock(stored.end_time) };
  }
  const start = clock(target.startTime) as string;
  let duration = 60;
  const from = clock(stored.start_time);
  const to = clock(stored.end_time);
  if (!stored.all_day && from && to && minutesOf(to) > minutesOf(from)) duration = minutesOf(to) - minutesOf(from);
  duration = Math.max(duration, 15);
  return { all_day: false, start_time: start, end_time: clockOf(Math.min(minutesOf(start) + duration, LAST_MINUTE)) };
}

const WEEKDAY_CODES = ["SU", "MO", "TU", "WE", "TH", "FR", "SA"];

/** A weekly rule's weekdays turned by as many days as the drop moves the dragged occurrence's weekday. */
export function shiftWeeklyRule(
  rule: string | null,
  dragged: Pick<CalendarEvent, "start_date" | "occurrence">,
  target: Pick<CalendarDropTarget, "date">,
): string | null {
  if (!rule) return rule;
  const prefix = /^rrule:/i.test(rule) ? rule.slice(0, 6) : "";
  const parts = rule
    .slice(prefix.length)
    .split(";")
    .map((raw) => {
      const equals = raw.indexOf("=");
      return equals < 0 ? { raw, key: raw, value: "" } : { raw, key: raw.slice(0, equals), value: raw.slice(equals + 1) };
    });
  const named = (key: string) => parts.find((part) => part.key.trim().toUpperCase() === key);
  const byDay = named("BYDAY");
  if (named("FREQ")?.value.trim().toUpperCase() !== "WEEKLY" || !byDay) return rule;
  const from = dragged.occurrence?.start_date ?? dragged.start_date;
  const offset = (weekdayOf(target.date) - weekdayOf(from) + 7) % 7;
  const days = byDay.value.split(",").map((token) => {
    const index = WEEKDAY_CODES.indexOf(token.trim().toUpperCase());
    return index < 0 ? token : WEEKDAY_CODES[(index + offset) % 7];
  });
  return prefix + parts.map((part) => (part === byDay ? `${part.key}=${days.join(",")}` : part.raw)).join(";");
}

function movedBody(stored: CalendarEvent, target: CalendarDropTarget, dragged: CalendarEvent): MovedEventBody {
  const length = daysBetween(stored.start_date, stored.end_date);
  return {
    reminder_minutes: stored.reminder_minutes === undefined ? 15 : stored.reminder_minutes,
    reminder_time: stored.reminder_time ?? "08:00",
    category: stored.category,
    business_id: stored.business_id,
    project_id: stored.project_id,
    title: stored.title,
    event_type: stored.event_type,
    timezone: stored.timezone,
    personal_color: stored.personal_color,
    notes: stored.notes,
    is_completed: stored.is_completed,
    start_date: target.date,
    end_date: addDays(target.date, length),
    ...movedEventTimes(stored, target),
    recurrence_rule: shiftWeeklyRule(stored.recurrence_rule, dragged, target),
  };
}

/**
 * The body that moves the stored event to the target, or resizes it so that it
 * lasts from the dragged occurrence's start to the target day. Throws the
 * refusal text when the drop cannot apply.
 */
export function buildMovedEvent(stored: CalendarEvent, target: EventDropTarget, dragged: CalendarEvent = stored): MovedEventBody {
  if (stored.is_schedule_locked) throw new Error(LOCKED_EVENT_MESSAGE);
  if (!target.resize) return movedBody(stored, target, dragged);
  const days = daysBetween(dragged.start_date, target.date);
  if (days < 0) throw new Error(FINISH_BEFORE_START_MESSAGE);
  const from = clock(stored.start_time);
  const to = clock(stored.end_time);
  if (!stored.all_day && days === 0 && from && to && to <= from) throw new Error(END_TIME_MESSAGE);
  return {
    ...movedBody(stored, { date: stored.start_date }, stored),
    end_date: addDays(stored.start_date, days),
    recurrence_rule: stored.recurrence_rule,
  };
}

const FROM_BODY_WHEN_SET = ["category", "title", "event_type", "all_day", "timezone", "is_completed"] as const;
const FROM_BODY_WHEN_HELD = [
  "business_id",
  "project_id",
  "start_time",
  "end_time",
  "personal_color",
  "recurrence_rule",
  "notes",
] as const;

/** The stored event with a body laid over it, as the event will read once the body is saved. */
export function mergeEventPatch(stored: CalendarEvent, body: Partial<MovedEventBody>): CalendarEvent {
  const merged: CalendarEvent = { ...stored };
  const fields = merged as unknown as Record<string, unknown>;
  const given = body as Record<string, unknown>;
  if (given.start_date !== undefined) merged.start_date = body.start_date as string;
  if (given.end_date !== undefined) merged.end_date = body.end_date as string;
  for (const key of FROM_BODY_WHEN_SET) {
    if (given[key] !== undefined && given[key] !== null) fields[key] = given[key];
  }
  for (const key of FROM_BODY_WHEN_HELD) {
    if (key in given) fields[key] = given[key] ?? null;
  }
  return merged;
}
