/**
 * Dates of the leads page: today's local date, day differences, follow-up
 * choices and the texts of the last contact and the next follow-up. Dates
 * are local calendar dates written YYYY-MM-DD.
 */
import { FOLLOW_UP_CHOICES, type FollowUpChoice } from "./leadVocabulary";

const DAY_MS = 24 * 60 * 60 * 1000;

const pad = (value: number) => String(value).padStart(2, "0");

/** The local calendar date of an instant. */
export function localDateText(instant: Date = new Date()): string {
  return `${instant.getFullYear()}-${pad(instant.getMonth() + 1)}-${pad(instant.getDate())}`;
}

/** Local midnight of a YYYY-MM-DD date. */
function localMidnight(date: string): Date {
  const [year, month, day] = date.split("-").map(Number);
  return new Date(year, month - 1, day);
}

/** Whole days from `date` to today (positive: the date lies before today); daylight-saving days count as one. */
export function daysBetween(date: string, now: Date = new Date()): number {
  const today = localMidnight(localDateText(now));
  return Math.round((today.getTime() - localMidnight(date).getTime()) / DAY_MS);
}

/** `date` moved by whole calendar days. */
export function addDays(date: string, days: number): string {
  const moved = localMidnight(date);
  moved.setDate(moved.getDate() + days);
  return localDateText(moved);
}

/** The next follow-up date a choice gives; null for "No Follow-Up" and for a custom choice without a date. */
export function followUpDateFromChoice(choice: FollowUpChoice, customDate: string, now: Date = new Date()): string | null {
  if (choice === "custom") return customDate || null;
  const days = FOLLOW_UP_CHOICES.find((entry) => entry.value === choice)?.days ?? null;
  return days === null ? null : addDays(localDateText(now), days);
}

// Made once: building a formatter costs far more than using it, and every card writes dates.
let longDateFormat: Intl.DateTimeFormat | null = null;

/** The date in the user's locale with the month's full name: "December 13, 2026". */
export function formatLongDate(date: string): string {
  longDateFormat ??= new Intl.DateTimeFormat(undefined, { month: "long", day: "numeric", year: "numeric" });
  return longDateFormat.format(localMidnight(date));
}

export function lastContactText(date: string | null, now: Date = new Date()): string {
  if (!date) return "No contact logged";
  const days = daysBetween(date, now);
  if (days <= 0) return "Last contact: today";
  if (days === 1) return "Last contact: yesterday";
  return `Last contact: ${days} days ago`;
}

export function followUpStatus(date: string | null, now: Date = new Date()): { label: string; overdue: boolean } {
  if (!date) return { label: "No follow-up scheduled", overdue: false };
  const days = daysBetween(date, now);
  if (days > 0) return { label: `Follow-up overdue by ${days} ${days === 1 ? "day" : "days"}`, overdue: true };
  return { label: `Next follow-up: ${formatLongDate(date)}`, overdue: false };
}
