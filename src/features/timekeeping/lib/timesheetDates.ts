/**
 * Business calendar dates of the timesheets. A date text is taken at 12:00
 * UTC, so adding days and finding weekdays never trips over daylight saving.
 */
import { resolveBusinessTimeZone } from "@/lib/businessTimezone";

const DAY_MS = 86_400_000;

const noonOf = (date: string) => Date.parse(`${date}T12:00:00Z`);

/** The calendar date of the instant in the zone, as the "en-CA" locale writes it (year-month-day). */
export function workDateInZone(instant: Date | string, zone: string | null | undefined): string {
  const parts = new Intl.DateTimeFormat("en-CA", {
    timeZone: resolveBusinessTimeZone(zone),
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
  }).formatToParts(typeof instant === "string" ? new Date(instant) : instant);
  const part = (type: Intl.DateTimeFormatPartTypes) => parts.find((entry) => entry.type === type)?.value ?? "";
  return `${part("year")}-${part("month")}-${part("day")}`;
}

export function addDays(date: string, days: number): string {
  return new Date(noonOf(date) + days * DAY_MS).toISOString().slice(0, 10);
}

/** 0 for Sunday to 6 for Saturday. */
export function weekdayOf(date: string): number {
  return new Date(noonOf(date)).getUTCDay();
}

/** The Monday on or before the date. */
export function mondayOfWeek(date: string): string {
  return addDays(date, -((weekdayOf(date) + 6) % 7));
}

/** A business date shown with the given options, formatted at 12:00 UTC in UTC. */
export function formatBusinessDate(date: string, options: Intl.DateTimeFormatOptions): string {
  const instant = new Date(noonOf(date));
  return Number.isNaN(instant.getTime()) ? date : new Intl.DateTimeFormat(undefined, { ...options, timeZone: "UTC" }).format(instant);
}
