/** Working weekdays of a business, numbered Sunday 0 to Saturday 6. */

export const DEFAULT_WORK_DAYS: readonly number[] = [1, 2, 3, 4, 5];

export const WEEKDAY_NAMES: readonly string[] = [
  "Sunday",
  "Monday",
  "Tuesday",
  "Wednesday",
  "Thursday",
  "Friday",
  "Saturday",
];

const ISO_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;
const DAY_MS = 24 * 60 * 60 * 1000;

/**
 * Distinct weekdays, sorted. Nothing, an empty list or any element that is not
 * an integer 0..6 gives Monday to Friday: one bad element discards the list.
 */
export function normalizeWorkDays(days: readonly unknown[] | null | undefined): number[] {
  if (!Array.isArray(days) || days.length === 0) return [...DEFAULT_WORK_DAYS];
  const valid = days.every((day) => typeof day === "number" && Number.isInteger(day) && day >= 0 && day <= 6);
  if (!valid) return [...DEFAULT_WORK_DAYS];
  return [...new Set(days as number[])].sort((a, b) => a - b);
}

/**
 * Reads a YYYY-MM-DD text as 12:00 UTC of that day. A day that does not exist
 * in its month (2019-02-31) is refused rather than rolled into the next month.
 */
export function parseCalendarDateAtNoon(date: string): Date | null {
  const match = ISO_DATE.exec(date);
  if (!match) return null;
  const moment = new Date(`${date}T12:00:00Z`);
  if (Number.isNaN(moment.getTime())) return null;
  const [, year, month, day] = match.map(Number);
  if (moment.getUTCFullYear() !== year || moment.getUTCMonth() + 1 !== month || moment.getUTCDate() !== day) {
    return null;
  }
  return moment;
}

/**
 * The first work day on or after the date. Works in UTC calendar days, so the
 * user's own zone and its daylight-saving changes never shift the result.
 */
export function nextWorkDay(date: string, workDays: readonly unknown[] | null | undefined): string {
  const days = new Set(normalizeWorkDays(workDays));
  const start = parseCalendarDateAtNoon(date);
  if (!start) throw new Error("Invalid task date.");
  let time = start.getTime();
  while (!days.has(new Date(time).getUTCDay())) time += DAY_MS;
  return new Date(time).toISOString().slice(0, 10);
}
