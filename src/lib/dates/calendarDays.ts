/**
 * Arithmetic on calendar dates written YYYY-MM-DD. A date is a day, not an
 * instant: every step is counted on the date alone (whole days since
 * 1970-01-01 in UTC), never through a midnight of some zone, so no
 * daylight-saving change can move a date. Dates compare as plain text.
 *
 * A text that names no real day gives NaN from the functions that count and a
 * RangeError from the functions that give a date.
 */

const ISO_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;
const DAY_MS = 86_400_000;
/** 1970-01-01, day 0, was a Thursday. */
const WEEKDAY_OF_DAY_ZERO = 4;

export interface CalendarDay {
  year: number;
  /** 1 January to 12 December. */
  month: number;
  day: number;
}

const pad = (value: number, width = 2) => String(value).padStart(width, "0");

/** Whole days from 1970-01-01 to the day; out-of-range months and days roll over into the next ones. */
function dayNumberOf(year: number, month: number, day: number): number {
  const midnight = new Date(0);
  // Unlike Date.UTC, setUTCFullYear keeps the years 0 to 99 as they are.
  midnight.setUTCFullYear(year, month - 1, day);
  return midnight.getTime() / DAY_MS;
}

function dateOfDayNumber(dayNumber: number): string {
  if (!Number.isFinite(dayNumber)) throw new RangeError("Invalid calendar date");
  const midnight = new Date(Math.floor(dayNumber) * DAY_MS);
  return `${pad(midnight.getUTCFullYear(), 4)}-${pad(midnight.getUTCMonth() + 1)}-${pad(midnight.getUTCDate())}`;
}

/** Days from 1970-01-01 to the date; NaN when the text names no real day. */
function dayNumber(date: string): number {
  const day = parseIsoDate(date);
  return day ? dayNumberOf(day.year, day.month, day.day) : Number.NaN;
}

export function daysInMonth(year: number, month: number): number {
  const last = new Date(0);
  last.setUTCFullYear(year, month, 0);
  return last.getUTCDate();
}

/** The year, month and day of a YYYY-MM-DD text; null when it names no real day (2026-02-30 included). */
export function parseIsoDate(text: string): CalendarDay | null {
  const match = ISO_DATE.exec(text);
  if (!match) return null;
  const [year, month, day] = match.slice(1).map(Number);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  return { year, month, day };
}

/** YYYY-MM-DD of a year, month and day; a month or day past its end rolls over (month 13 is next January). */
export function formatIsoDate(year: number, month: number, day: number): string {
  return dateOfDayNumber(dayNumberOf(year, month, day));
}

export function addDays(date: string, days: number): string {
  return dateOfDayNumber(dayNumber(date) + days);
}

/**
 * n calendar months later (or earlier); a day of the month the target month
 * lacks becomes that month's last day, so a step always lands in the adjacent
 * month (January 31 plus one month is the end of February).
 */
export function addMonths(date: string, months: number): string {
  const start = parseIsoDate(date);
  if (!start) throw new RangeError("Invalid calendar date");
  const index = start.year * 12 + (start.month - 1) + months;
  const year = Math.floor(index / 12);
  const month = index - year * 12 + 1;
  return formatIsoDate(year, month, Math.min(start.day, daysInMonth(year, month)));
}

/** Whole days from one date to another: positive when `to` is later. */
export function daysBetween(from: string, to: string): number {
  return dayNumber(to) - dayNumber(from);
}

/** Weekday of a date, Sunday 0 to Saturday 6. */
export function weekdayOf(date: string): number {
  return (((dayNumber(date) + WEEKDAY_OF_DAY_ZERO) % 7) + 7) % 7;
}

/** The first day of the date's week, for weeks that begin on `firstWeekday` (Sunday 0, Monday 1…). */
export function startOfWeek(date: string, firstWeekday: number): string {
  return addDays(date, -((weekdayOf(date) - firstWeekday + 7) % 7));
}
