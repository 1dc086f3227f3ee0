/**
 * Business time zones: every business date is a calendar day in its business's
 * IANA zone, and this module is where instants become such days.
 */
import { dateInZone } from "./dates/zonedTime";

export const DEFAULT_BUSINESS_TIMEZONE = "America/Denver";

/** Offered when the platform cannot list its supported zones. */
export const FALLBACK_TIME_ZONES: readonly string[] = [
  "America/Denver",
  "America/Los_Angeles",
  "America/Chicago",
  "America/New_York",
];

// A zone the platform accepted once stays accepted; pages ask for the same few zones at every drawing.
const validZones = new Set<string>();

/** True when the platform's date formatter accepts the zone name. */
export function isValidTimeZone(zone: string): boolean {
  if (validZones.has(zone)) return true;
  try {
    new Intl.DateTimeFormat("en-US", { timeZone: zone }).format(new Date());
    validZones.add(zone);
    return true;
  } catch {
    return false;
  }
}

/**
 * The zone to format in. Pages hand over whatever a business record holds, so
 * an empty, missing or unknown zone name falls back to the default zone
 * instead of failing the whole page.
 */
export function resolveBusinessTimeZone(zone: string | null | undefined): string {
  if (typeof zone !== "string" || zone.trim() === "") return DEFAULT_BUSINESS_TIMEZONE;
  return isValidTimeZone(zone) ? zone : DEFAULT_BUSINESS_TIMEZONE;
}

/** Calendar date (YYYY-MM-DD) of an instant in the given zone. */
export function dateInTimeZone(zone: string | null | undefined, instant: Date = new Date()): string {
  return dateInZone(instant, resolveBusinessTimeZone(zone));
}

/** The platform's own zone when it is a valid one, else the default business zone. */
export function detectTimeZone(): string {
  let zone: string | undefined;
  try {
    zone = new Intl.DateTimeFormat().resolvedOptions().timeZone;
  } catch {
    zone = undefined;
  }
  return zone && isValidTimeZone(zone) ? zone : DEFAULT_BUSINESS_TIMEZONE;
}

function supportedTimeZones(): readonly string[] {
  try {
    const supportedValuesOf = (Intl as { supportedValuesOf?: (key: string) => string[] }).supportedValuesOf;
    if (typeof supportedValuesOf === "function") return supportedValuesOf("timeZone");
  } catch {
    // fall through to the short list
  }
  return FALLBACK_TIME_ZONES;
}

/**
 * Zone names to choose from, sorted by plain text order. The current value is
 * always offered, even when the platform does not know it, so a stored zone
 * stays selectable.
 */
export function timeZoneOptions(current: string | null | undefined): string[] {
  const names = [current ?? "", detectTimeZone(), ...supportedTimeZones()];
  const unique = [...new Set(names.filter((name) => name !== ""))];
  return unique.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}
