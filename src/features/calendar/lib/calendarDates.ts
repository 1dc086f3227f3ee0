/**
 * Date steps and ranges of the calendar page. Dates are "YYYY-MM-DD" texts
 * treated as plain calendar days (the arithmetic of @/lib/dates), so a
 * daylight-saving change in the device's zone never shifts a day. Weeks run
 * Sunday to Saturday.
 */
import { formatCalendarDate } from "@/lib/calendarDate";
import { dateFormatter } from "@/lib/dateFormatter";
import { addDays, addMonths, startOfWeek as weekStartingOn } from "@/lib/dates";
import type { CalendarView } from "@/lib/userPreferencesStorage";

export interface CalendarViewRange {
  start: string;
  end: string;
}

const SUNDAY = 0;

function startOfWeek(date: string): string {
  return weekStartingOn(date, SUNDAY);
}

export function calendarViewRange(view: CalendarView, cursor: string): CalendarViewRange {
  if (view === "day") return { start: cursor, end: cursor };
  if (view === "week") {
    const start = startOfWeek(cursor);
    return { start, end: addDays(start, 6) };
  }
  const first = `${cursor.slice(0, 7)}-01`;
  const last = addDays(addMonths(first, 1), -1);
  return { start: startOfWeek(first), end: addDays(startOfWeek(last), 6) };
}

/** Every date of a range, first to last. */
export function datesBetween(start: string, end: string): string[] {
  const dates: string[] = [];
  for (let date = start; date <= end; date = addDays(date, 1)) dates.push(date);
  return dates;
}

export function isDateInRange(date: string, range: CalendarViewRange): boolean {
  return date >= range.start && date <= range.end;
}

export function stepCalendarCursor(cursor: string, view: CalendarView, steps: number): string {
  if (view === "day") return addDays(cursor, steps);
  if (view === "week") return addDays(cursor, 7 * steps);
  return addMonths(cursor, steps);
}

/** Short month, numeric day and year in the user's locale ("Mar 8, 2026"). */
export function formatShortDate(date: string, locale?: string | string[]): string {
  return formatCalendarDate(date, { month: "short", day: "numeric", year: "numeric" }, locale);
}

export function calendarTitle(view: CalendarView, cursor: string, locale?: string | string[]): string {
  if (view === "day") return formatShortDate(cursor, locale);
  if (view === "week") {
    const range = calendarViewRange("week", cursor);
    return `${formatShortDate(range.start, locale)} - ${formatShortDate(range.end, locale)}`;
  }
  return formatCalendarDate(cursor, { month: "long", year: "numeric" }, locale);
}

export function weekdayLongName(date: string, locale?: string | string[]): string {
  return formatCalendarDate(date, { weekday: "long" }, locale);
}

/** "HH:MM" (seconds ignored) in the user's clock format; the text unchanged when it is no time. */
export function formatClockTime(time: string, locale?: string | string[]): string {
  const match = /^(\d{1,2}):(\d{2})/.exec(time);
  if (!match) return time;
  const instant = new Date(Date.UTC(2000, 0, 1, Number(match[1]), Number(match[2])));
  return dateFormatter(locale, { hour: "numeric", minute: "2-digit", timeZone: "UTC" }).format(instant);
}
