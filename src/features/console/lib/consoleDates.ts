// Date texts of the console: a customer's last activity and medium dates.
import { dateFormatter } from "@/lib/dateFormatter";
import { dateInZone, daysBetween } from "@/lib/dates";

export interface LastActivityOptions {
  now?: Date;
  locale?: string;
  timeZone?: string;
}

export interface LastActivityText {
  display: string;
  detail?: string;
}

const formatter = dateFormatter;

function parseInstant(instant: string | null | undefined): Date | null {
  if (!instant) return null;
  const date = new Date(instant);
  return Number.isNaN(date.getTime()) ? null : date;
}

/**
 * "Today, 3:05 PM", "Yesterday, 3:05 PM" or "Mar 5, 3:05 PM" (with the year when
 * it is not now's), counted in calendar days of the zone rather than in hours;
 * the detail is the full instant with its zone.
 */
export function formatLastActivity(instant: string | null | undefined, options: LastActivityOptions = {}): LastActivityText {
  const date = parseInstant(instant);
  if (!date) return { display: "No activity yet" };
  const { now = new Date(), locale, timeZone } = options;
  const then = dateInZone(date, timeZone);
  const today = dateInZone(now, timeZone);
  const difference = daysBetween(then, today);
  const time = formatter(locale, { timeZone, hour: "numeric", minute: "2-digit" }).format(date);
  let day: string;
  if (difference === 0) day = "Today";
  else if (difference === 1) day = "Yesterday";
  else {
    day = formatter(locale, {
      timeZone,
      month: "short",
      day: "numeric",
      ...(then.slice(0, 4) !== today.slice(0, 4) ? { year: "numeric" as const } : {}),
    }).format(date);
  }
  const detail = formatter(locale, {
    timeZone,
    year: "numeric",
    month: "long",
    day: "numeric",
    hour: "numeric",
    minute: "2-digit",
    second: "2-digit",
    timeZoneName: "short",
  }).format(date);
  return { display: `${day}, ${time}`, detail };
}

/** The date alone in the runtime locale's medium style (Mar 5, 2025), or null for a missing or broken instant. */
export function formatMediumDate(instant: string | null | undefined): string | null {
  const date = parseInstant(instant);
  return date ? formatter(undefined, { dateStyle: "medium" }).format(date) : null;
}

/** Medium date and short time in the runtime locale (Mar 5, 2025, 3:05 PM); a broken instant as given. */
export function formatMediumDateTime(instant: string): string {
  const date = parseInstant(instant);
  return date ? formatter(undefined, { dateStyle: "medium", timeStyle: "short" }).format(date) : instant;
}

/**
 * Builds the formatters of the texts above ahead of use. The first formatters a
 * page builds load the locale's calendar and zone data, which costs more than
 * drawing a screenful of cards; done while a list's answer is on its way, that
 * cost is off the time from the answer to the drawn list.
 */
export function prepareConsoleDateFormatters(now: Date = new Date()): void {
  const earlier = (days: number) => new Date(now.getTime() - days * 86_400_000).toISOString();
  // Today, another day this year and a day of an earlier year use different patterns.
  for (const instant of [now.toISOString(), earlier(3), earlier(400)]) formatLastActivity(instant, { now });
  formatMediumDate(now.toISOString());
}
