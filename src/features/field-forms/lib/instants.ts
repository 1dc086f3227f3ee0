import { resolveBusinessTimeZone } from "@/lib/businessTimezone";

/** Shown for an instant the page cannot read. */
export const UNREADABLE_INSTANT = "—";

/**
 * An instant in the viewer's locale form, date and time (or the date alone),
 * in the given zone (an unknown zone falls back to the default business zone)
 * or, without one, in the device's own.
 */
export function formatInstant(instant: string | null | undefined, zone?: string | null, dateOnly = false): string {
  const time = typeof instant === "string" ? Date.parse(instant) : NaN;
  if (Number.isNaN(time)) return UNREADABLE_INSTANT;
  const options: Intl.DateTimeFormatOptions =
    zone === undefined || zone === null ? {} : { timeZone: resolveBusinessTimeZone(zone) };
  const date = new Date(time);
  return dateOnly ? date.toLocaleDateString(undefined, options) : date.toLocaleString(undefined, options);
}

/** The zone a report's instants are shown in: its own, else the page's, else the default. */
export function reportZone(definitionZone: string | undefined, fallback: string | undefined): string {
  return resolveBusinessTimeZone(definitionZone || fallback);
}
