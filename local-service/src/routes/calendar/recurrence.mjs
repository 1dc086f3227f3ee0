// Recurring events as the service expands them: FREQ DAILY, WEEKLY, MONTHLY or
// YEARLY with INTERVAL, BYDAY, BYMONTHDAY (monthly), UNTIL (a date, or a UTC
// date-time compared with the occurrence's start in the event's zone) and COUNT.
// Occurrences are calendar days, so their times stay wall-clock in the event's
// zone across daylight-saving changes.
import { DAY_MS, dateOfDay, dayNumber, daysInMonth, weekdayOfDay, zonedInstant } from "../../shared/dates.mjs";

const CODES = ["SU", "MO", "TU", "WE", "TH", "FR", "SA"];
const FREQUENCIES = ["DAILY", "WEEKLY", "MONTHLY", "YEARLY"];
const BYDAY = /^([+-]?\d{1,2})?(SU|MO|TU|WE|TH|FR|SA)$/;
const UNTIL_DATE = /^(\d{4})(\d{2})(\d{2})$/;
const UNTIL_INSTANT = /^(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})Z$/;
const SUPPORTED = new Set(["FREQ", "INTERVAL", "BYDAY", "BYMONTHDAY", "UNTIL", "COUNT", "WKST"]);
// Enough for a daily series over the widest range a calendar read allows.
const MAX_STEPS = 20000;

/** The parts of a rule text (an "RRULE:" prefix allowed), names upper-cased. */
export function parseRule(text) {
  const parts = new Map();
  for (const piece of String(text)
    .replace(/^rrule:/i, "")
    .split(";")) {
    if (!piece) continue;
    const at = piece.indexOf("=");
    parts.set((at < 0 ? piece : piece.slice(0, at)).toUpperCase(), at < 0 ? "" : piece.slice(at + 1));
  }
  return parts;
}

/** Why the service refuses a rule, or null when it can expand it. */
export function ruleProblem(text) {
  const parts = parseRule(text);
  for (const name of parts.keys()) if (!SUPPORTED.has(name)) return `The recurrence part ${name} is not supported`;
  if (!FREQUENCIES.includes(parts.get("FREQ")?.toUpperCase())) return "FREQ must be DAILY, WEEKLY, MONTHLY or YEARLY";
  if (parts.has("INTERVAL") && !/^[1-9]\d{0,3}$/.test(parts.get("INTERVAL"))) return "INTERVAL must be a positive whole number";
  if (parts.has("COUNT") && !/^[1-9]\d{0,3}$/.test(parts.get("COUNT"))) return "COUNT must be a positive whole number";
  if (parts.has("COUNT") && parts.has("UNTIL")) return "Use either UNTIL or COUNT";
  if (parts.has("UNTIL") && !UNTIL_DATE.test(parts.get("UNTIL")) && !UNTIL_INSTANT.test(parts.get("UNTIL"))) {
    return "UNTIL must be YYYYMMDD or YYYYMMDDTHHMMSSZ";
  }
  if (
    parts.has("BYDAY") &&
    !parts
      .get("BYDAY")
      .split(",")
      .every((code) => BYDAY.test(code))
  )
    return "BYDAY must list weekday codes";
  if (
    parts.has("BYMONTHDAY") &&
    !parts
      .get("BYMONTHDAY")
      .split(",")
      .every((day) => /^-?([1-9]|[12]\d|3[01])$/.test(day))
  ) {
    return "BYMONTHDAY must list days of the month";
  }
  return null;
}

/** The days of one month that a monthly rule names, ascending. */
function monthDays(year, monthIndex, parts, startDay) {
  const first = Math.round(Date.UTC(year, monthIndex, 1) / DAY_MS);
  const length = daysInMonth(year, monthIndex + 1);
  const days = new Set();
  if (parts.has("BYMONTHDAY")) {
    for (const text of parts.get("BYMONTHDAY").split(",")) {
      const value = Number(text);
      const dayOfMonth = value > 0 ? value : length + value + 1;
      if (dayOfMonth >= 1 && dayOfMonth <= length) days.add(first + dayOfMonth - 1);
    }
  } else if (parts.has("BYDAY")) {
    for (const code of parts.get("BYDAY").split(",")) {
      const [, ordinal, weekday] = BYDAY.exec(code);
      const matching = [];
      for (let offset = 0; offset < length; offset += 1)
        if (CODES[weekdayOfDay(first + offset)] === weekday) matching.push(first + offset);
      if (!ordinal) matching.forEach((day) => days.add(day));
      else {
        const n = Number(ordinal);
        const pick = n > 0 ? matching[n - 1] : matching[matching.length + n];
        if (pick !== undefined) days.add(pick);
      }
    }
  } else {
    const dayOfMonth = new Date(startDay * DAY_MS).getUTCDate();
    if (dayOfMonth <= length) days.add(first + dayOfMonth - 1);
  }
  return [...days].sort((a, b) => a - b);
}

/** Candidate start days of the series in order, from its first period on. */
function* candidates(parts, startDay) {
  const freq = parts.get("FREQ").toUpperCase();
  const interval = Number(parts.get("INTERVAL") ?? 1);
  const start = new Date(startDay * DAY_MS);
  for (let period = 0; period < MAX_STEPS; period += 1) {
    if (freq === "DAILY") yield [startDay + period * interval];
    else if (freq === "WEEKLY") {
      const monday = startDay - ((weekdayOfDay(startDay) + 6) % 7) + period * 7 * interval;
      const codes = parts.has("BYDAY")
        ? parts
            .get("BYDAY")
            .split(",")
            .map((code) => BYDAY.exec(code)[2])
        : [CODES[weekdayOfDay(startDay)]];
      yield [...new Set(codes.map((code) => monday + ((CODES.indexOf(code) + 6) % 7)))].sort((a, b) => a - b);
    } else if (freq === "MONTHLY") {
      const monthIndex = start.getUTCMonth() + period * interval;
      yield monthDays(start.getUTCFullYear() + Math.floor(monthIndex / 12), monthIndex % 12, parts, startDay);
    } else {
      const year = start.getUTCFullYear() + period * interval;
      const day = Date.UTC(year, start.getUTCMonth(), start.getUTCDate());
      yield new Date(day).getUTCDate() === start.getUTCDate() ? [Math.round(day / DAY_MS)] : [];
    }
  }
}

/** An UNTIL that is an instant (YYYYMMDDTHHMMSSZ) in epoch milliseconds; Infinity for none or a date. */
function untilInstantMs(until) {
  const match = until && UNTIL_INSTANT.exec(until);
  if (!match) return Infinity;
  const [year, month, day, hour, minute, second] = match.slice(1).map(Number);
  return Date.UTC(year, month - 1, day, hour, minute, second);
}

/**
 * The occurrence start dates of an event's series that overlap [rangeStart,
 * rangeEnd], counting COUNT from the series' first occurrence.
 */
export function occurrenceDates(event, rangeStart, rangeEnd) {
  const parts = parseRule(event.recurrence_rule);
  const startDay = dayNumber(event.start_date);
  const length = dayNumber(event.end_date) - startDay;
  const from = dayNumber(rangeStart);
  const to = dayNumber(rangeEnd);
  const count = parts.has("COUNT") ? Number(parts.get("COUNT")) : Infinity;
  const until = parts.get("UNTIL");
  const untilDate = until && UNTIL_DATE.exec(until);
  const lastDay = untilDate ? dayNumber(`${untilDate[1]}-${untilDate[2]}-${untilDate[3]}`) : Infinity;
  const limit = untilInstantMs(until);
  const dates = [];
  let seen = 0;
  for (const days of candidates(parts, startDay)) {
    for (const day of days) {
      if (day < startDay) continue;
      if (day > to || day > lastDay || seen >= count) return dates;
      if (limit !== Infinity && zonedInstant(dateOfDay(day), event.all_day ? "00:00" : event.start_time, event.timezone) > limit)
        return dates;
      seen += 1;
      if (day + length >= from) dates.push(dateOfDay(day));
    }
  }
  return dates;
}
