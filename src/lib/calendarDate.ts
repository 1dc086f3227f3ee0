/** Business calendar dates: today in a zone, display formatting and date ranges. */
import { DEFAULT_BUSINESS_TIMEZONE, resolveBusinessTimeZone } from "./businessTimezone";
import { dateFormatter } from "./dateFormatter";
import { daysInMonth, formatIsoDate } from "./dates/calendarDays";
import { dateInZone } from "./dates/zonedTime";

export type DateRangeStatus = "upcoming" | "active" | "expired";

type ZoneOrInstant = string | Date | null | undefined;

/**
 * Calendar date of an instant (default now) in a zone (default the business
 * default). The two arguments may come in either order; a missing, empty or
 * unknown zone uses the default zone.
 */
export function todayInTimeZone(first?: ZoneOrInstant, second?: ZoneOrInstant): string {
  const zone = typeof first === "string" ? first : typeof second === "string" ? second : DEFAULT_BUSINESS_TIMEZONE;
  const instant = first instanceof Date ? first : second instanceof Date ? second : new Date();
  return dateInZone(instant, resolveBusinessTimeZone(zone));
}

const DEFAULT_FORMAT: Intl.DateTimeFormatOptions = { month: "short", day: "numeric", year: "numeric" };

/**
 * Display text of a calendar date. Formatted in UTC from midnight UTC of that
 * day, so every user sees the day written in the text whatever their zone.
 * A text that is not a real calendar day fails like the platform's formatter
 * does for an invalid date.
 */
export function formatCalendarDate(
  date: string,
  options: Intl.DateTimeFormatOptions = DEFAULT_FORMAT,
  locale?: string | string[],
): string {
  return dateFormatter(locale, { ...options, timeZone: "UTC" }).format(midnightUtc(date));
}

/** Midnight UTC of the day named by "year-month-day"; an invalid date when there is no such day. */
function midnightUtc(date: string): Date {
  const pieces = date.split("-");
  const [year, month, day] = pieces.map((piece) => (/^\d+$/.test(piece) ? Number(piece) : Number.NaN));
  const real = pieces.length === 3 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
  return real ? new Date(`${formatIsoDate(year, month, day)}T00:00:00Z`) : new Date(Number.NaN);
}

/** Where today lies relative to an inclusive range of calendar dates. */
export function dateRangeStatus(start: string, end: string, today: string): DateRangeStatus {
  if (today < start) return "upcoming";
  if (today > end) return "expired";
  return "active";
}
