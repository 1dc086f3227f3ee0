/** Working weekdays of a business, numbered Sunday 0 to Saturday 6. */
import { addDays, parseIsoDate, weekdayOf } from "./dates/calendarDays";

export const DEFAULT_WORK_DAYS: readonly number[] = [1, 2, 3, 4, 5];

export const WEEKDAY_NAMES: readonly string[] = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];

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
 * The first work day on or after the date. Works on the calendar date alone,
 * so the user's own zone and its daylight-saving changes never shift the result.
 */
export function nextWorkDay(date: string, workDays: readonly unknown[] | null | undefined): string {
  const days = new Set(normalizeWorkDays(workDays));
  if (!parseIsoDate(date)) throw new Error("Invalid task date.");
  let day = date;
  while (!days.has(weekdayOf(day))) day = addDays(day, 1);
  return day;
}
