/**
 * Instants as the timekeeping pages show them, in the entry's or shift's own
 * zone. A zone the platform does not know falls back to the default business
 * zone and an unreadable instant shows "—", so one bad record never blanks a page.
 */
import { resolveBusinessTimeZone } from "@/lib/businessTimezone";

export const NO_TIME = "—";

function readInstant(instant: string): Date | null {
  const date = new Date(instant);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** "Open" without an instant, else the locale's medium date and short time in the zone. */
export function formatPunchTime(instant: string | null | undefined, zone: string | null | undefined): string {
  if (!instant) return "Open";
  const date = readInstant(instant);
  if (!date) return NO_TIME;
  return new Intl.DateTimeFormat(undefined, {
    dateStyle: "medium",
    timeStyle: "short",
    timeZone: resolveBusinessTimeZone(zone),
  }).format(date);
}

/** "—" without an instant, else the hour and two-digit minute in the zone. */
export function formatClockTime(instant: string | null | undefined, zone: string | null | undefined): string {
  if (!instant) return NO_TIME;
  const date = readInstant(instant);
  if (!date) return NO_TIME;
  return new Intl.DateTimeFormat(undefined, {
    hour: "numeric",
    minute: "2-digit",
    timeZone: resolveBusinessTimeZone(zone),
  }).format(date);
}
