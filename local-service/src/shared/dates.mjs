// Calendar dates and time zones, one way for the whole service.
//
// A calendar date is a "YYYY-MM-DD" text, counted in whole UTC days: adding
// days, weekdays and month lengths never pass through a local midnight, so no
// zone or daylight-saving change moves a date. Instants are milliseconds since
// the epoch (a Date or an ISO text is taken too).
//
// A zone's wall-clock date and time turns into an instant by one rule: a time
// that a spring-forward change skips moves forward by the length of the gap
// (02:30 becomes 03:30 after a one-hour gap); a time that an autumn change
// repeats takes the earlier of its two instants.
export const DAY_MS = 24 * 60 * 60 * 1000;
/** The zone of a business that names none (or one the platform does not know). */
export const DEFAULT_ZONE = "America/Denver";

const pad = (number, width = 2) => String(number).padStart(width, "0");

/** Days since 1970-01-01 of a date text. */
export function dayNumber(date) {
  return Math.round(Date.parse(`${date}T00:00:00Z`) / DAY_MS);
}

/** The date text of a day number. */
export function dateOfDay(day) {
  return new Date(day * DAY_MS).toISOString().slice(0, 10);
}

/** The date `days` after `date` (before it when negative). */
export function addDays(date, days) {
  return dateOfDay(dayNumber(date) + days);
}

/** Whole days from `from` to `to` (negative when `to` comes first). */
export function daysBetween(from, to) {
  return dayNumber(to) - dayNumber(from);
}

/** The weekday of a day number, Sunday 0 to Saturday 6 (1 January 1970 was a Thursday). */
export function weekdayOfDay(day) {
  return (((day + 4) % 7) + 7) % 7;
}

/** The weekday of a date, Sunday 0 to Saturday 6. */
export function weekdayOf(date) {
  return weekdayOfDay(dayNumber(date));
}

/** The Monday on or before a date. */
export function mondayOf(date) {
  return addDays(date, -((weekdayOf(date) + 6) % 7));
}

const MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
const isLeapYear = (year) => year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0);

/** The number of days of a month (1 to 12) of a year. */
export function daysInMonth(year, month) {
  return month === 2 && isLeapYear(year) ? 29 : MONTH_DAYS[month - 1];
}

/** The last date of the month that holds `date`. */
export function lastOfMonth(date) {
  const [year, month] = date.split("-").map(Number);
  return `${date.slice(0, 7)}-${pad(daysInMonth(year, month))}`;
}

/** The UTC calendar date of an instant. */
export function utcDate(instant) {
  return new Date(instant).toISOString().slice(0, 10);
}

// Formatters are costly to build; one per zone serves every call.
const formatters = new Map();
function zoneFormatter(zone) {
  let format = formatters.get(zone);
  if (!format) {
    format = new Intl.DateTimeFormat("en-CA", {
      timeZone: zone,
      hourCycle: "h23",
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
      second: "2-digit",
    });
    formatters.set(zone, format);
  }
  return format;
}

/** True when the platform knows the zone. */
export function isKnownZone(zone) {
  if (typeof zone !== "string" || zone === "") return false;
  try {
    zoneFormatter(zone);
    return true;
  } catch {
    return false;
  }
}

/** The zone when the platform knows it, else `fallback`. */
export function resolveZone(zone, fallback = DEFAULT_ZONE) {
  return isKnownZone(zone) ? zone : fallback;
}

function zoneParts(instantMs, zone) {
  const parts = {};
  for (const part of zoneFormatter(zone).formatToParts(new Date(instantMs)))
    if (part.type !== "literal") parts[part.type] = Number(part.value);
  return parts;
}

/** Milliseconds the zone's clock is ahead of UTC at the instant (whole seconds). */
function offsetMs(zone, instantMs) {
  const p = zoneParts(instantMs, zone);
  return Date.UTC(p.year, p.month - 1, p.day, p.hour, p.minute, p.second) - Math.floor(instantMs / 1000) * 1000;
}

const toMs = (instant) => (typeof instant === "number" ? instant : new Date(instant).getTime());

/** The wall-clock date ("YYYY-MM-DD") and time ("HH:MM:SS") of an instant in a known zone. */
export function wallClock(instant, zone) {
  const p = zoneParts(toMs(instant), zone);
  return { date: `${pad(p.year, 4)}-${pad(p.month)}-${pad(p.day)}`, time: `${pad(p.hour)}:${pad(p.minute)}:${pad(p.second)}` };
}

/** The calendar date of an instant in a known zone: "today" when the instant is now. */
export function dateInZone(instant, zone) {
  return wallClock(instant, zone).date;
}

/**
 * The instant (milliseconds) of a wall-clock date and time ("HH:MM" or
 * "HH:MM:SS", midnight when absent) in a known zone, by the rule above.
 */
export function zonedInstant(date, time, zone) {
  const [year, month, day] = date.split("-").map(Number);
  const [hour = 0, minute = 0, second = 0] = (time ?? "00:00").split(":").map(Number);
  const wall = Date.UTC(year, month - 1, day, hour, minute, second);
  // The readings with the zone's offsets a day before and a day after; one that
  // reads back as the wall time is a real instant of it.
  const before = wall - offsetMs(zone, wall - DAY_MS);
  const after = wall - offsetMs(zone, wall + DAY_MS);
  if (before === after) return before;
  const real = [before, after].filter((candidate) => offsetMs(zone, candidate) === wall - candidate);
  // Both are real in a repeated hour: the earlier. Neither in a skipped one: the
  // reading with the offset before the change, which lies after the gap.
  return real.length > 0 ? Math.min(...real) : before;
}
