/**
 * Dates of the leads page: day differences, follow-up choices and the texts of
 * the last contact and the next follow-up. Dates are calendar dates written
 * YYYY-MM-DD; "today" is the device's own date.
 */
import { formatCalendarDate } from "@/lib/calendarDate";
import { addDays, dateInZone, daysBetween as calendarDaysBetween } from "@/lib/dates";
import { FOLLOW_UP_CHOICES, type FollowUpChoice } from "./leadVocabulary";

/** Whole days from `date` to the device's today (positive: the date lies before today). */
export function daysBetween(date: string, now: Date = new Date()): number {
  return calendarDaysBetween(date, dateInZone(now));
}

/** The next follow-up date a choice gives; null for "No Follow-Up" and for a custom choice without a date. */
export function followUpDateFromChoice(choice: FollowUpChoice, customDate: string, now: Date = new Date()): string | null {
  if (choice === "custom") return customDate || null;
  const days = FOLLOW_UP_CHOICES.find((entry) => entry.value === choice)?.days ?? null;
  return days === null ? null : addDays(dateInZone(now), days);
}

const LONG_DATE: Intl.DateTimeFormatOptions = { month: "long", day: "numeric", year: "numeric" };

/** The date in the user's locale with the month's full name: "December 13, 2026". */
export function formatLongDate(date: string): string {
  return formatCalendarDate(date, LONG_DATE);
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
