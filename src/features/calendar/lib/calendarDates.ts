/**
 * Date arithmetic of the calendar page. Dates are "YYYY-MM-DD" texts treated as
 * plain calendar days: every step is done on UTC midnights, so a daylight-saving
 * change in the device's zone never shifts a day. Weeks run Sunday to Saturday.
 */
import { formatCalendarDate } from "@/lib/calendarDate";
import { dateFormatter } from "@/lib/dateFormatter";
import type { CalendarView } from "@/lib/userPreferencesStorage";

export interface CalendarViewRange {
  start: string;
  end: string;
}

function parts(date: string): [number, number, number] {
  const [year, month, day] = date.split("-").map(Number);
  return [year, month, day];
}

function toText(utc: Date): string {
  const year = String(utc.getUTCFullYear()).padStart(4, "0");
  const month = String(utc.getUTCMonth() + 1).padStart(2, "0");
  const day = String(utc.getUTCDate()).padStart(2, "0");
  return `${year}-${month}-${day}`;
}

function utcOf(date: string): Date {
  const [year, month, day] = parts(date);
  return new Date(Date.UTC(year, month - 1, day));
}

export function addDays(date: string, days: number): string {
  const utc = utcOf(date);
  utc.setUTCDate(utc.getUTCDate() + days);
  return toText(utc);
}

/** Weekday of a date, 0 = Sunday. */
export function weekdayOf(date: string): number {
  return utcOf(date).getUTCDay();
}

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

/**
 * n calendar months later; a day of the month the target month lacks becomes
 * that month's last day, so the step always lands in the adjacent month.
 */
export function addMonths(date: string, months: number): string {
  const [year, month, day] = parts(date);
  const index = year * 12 + (month - 1) + months;
  const targetYear = Math.floor(index / 12);
  const targetMonth = index - targetYear * 12 + 1;
  const targetDay = Math.min(day, daysInMonth(targetYear, targetMonth));
  return toText(new Date(Date.UTC(targetYear, targetMonth - 1, targetDay)));
}

export function startOfWeek(date: string): string {
  return addDays(date, -weekdayOf(date));
}

export function calendarViewRange(view: CalendarView, cursor: string): CalendarViewRange {
  if (view === "day") return { start: cursor, end: cursor };
  if (view === "week") {
    const start = startOfWeek(cursor);
    return { start, end: addDays(start, 6) };
  }
  const [year, month] = parts(cursor);
  const first = toText(new Date(Date.UTC(year, month - 1, 1)));
  const last = toText(new Date(Date.UTC(year, month - 1, daysInMonth(year, month))));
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

/** The local calendar date of the device. */
export function deviceToday(now: Date = new Date()): string {
  const year = String(now.getFullYear()).padStart(4, "0");
  return `${year}-${String(now.getMonth() + 1).padStart(2, "0")}-${String(now.getDate()).padStart(2, "0")}`;
}
