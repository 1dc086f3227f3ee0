/**
 * Business calendar dates of the timesheets: the work date of an instant in
 * the business's zone and the week it falls in. Weeks run Monday to Sunday;
 * the day arithmetic is that of @/lib/dates, on the date alone, so no
 * daylight-saving change moves a week.
 */
import { dateInTimeZone } from "@/lib/businessTimezone";
import { startOfWeek } from "@/lib/dates";

const MONDAY = 1;

/** The calendar date of the instant in the zone (an unknown zone counts as the default business zone). */
export function workDateInZone(instant: Date | string, zone: string | null | undefined): string {
  return dateInTimeZone(zone, typeof instant === "string" ? new Date(instant) : instant);
}

/** The Monday on or before the date. */
export function mondayOfWeek(date: string): string {
  return startOfWeek(date, MONDAY);
}

/** A business date shown with the given options, formatted at 12:00 UTC in UTC. */
export function formatBusinessDate(date: string, options: Intl.DateTimeFormatOptions): string {
  const instant = new Date(`${date}T12:00:00Z`);
  return Number.isNaN(instant.getTime())
    ? date
    : new Intl.DateTimeFormat(undefined, { ...options, timeZone: "UTC" }).format(instant);
}
