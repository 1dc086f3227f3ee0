// The dates the service owns for operating procedures: the occurrences of a
// schedule from its anchor date, the readable summary of a schedule, and the
// checks of a schedule's shape (the command-center routes and seed use them).
// Dates are calendar dates (dates.mjs), so no zone or daylight-saving change
// moves a day. Weekdays run Monday 0 to Sunday 6.
import { addDays, daysBetween, daysInMonth, weekdayOf } from "./dates.mjs";
import { missingField, valueError } from "../validation.mjs";

export const FREQUENCIES = ["daily", "weekly", "biweekly", "monthly", "quarterly", "yearly", "custom"];
export const PROCEDURE_GROUPS = [...FREQUENCIES, "friday", "first_of_month", "general"];
export const UNITS = ["day", "week", "month", "year"];
const FREQUENCY_UNIT = { daily: "day", weekly: "week", biweekly: "week", monthly: "month", quarterly: "month", yearly: "year" };
const FIXED_INTERVAL = { biweekly: 2, quarterly: 3 };
const WEEKDAY_NAMES = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"];
const MONTH_NAMES = [
  "January",
  "February",
  "March",
  "April",
  "May",
  "June",
  "July",
  "August",
  "September",
  "October",
  "November",
  "December",
];
// Enough steps for a century of weekly occurrences; a schedule that finds none in it has none.
const MAX_STEPS = 6000;

const partsOf = (date) => date.split("-").map(Number);
const pad = (number) => String(number).padStart(2, "0");
const dateText = (year, month, day) => `${year}-${pad(month)}-${pad(day)}`;
/** Monday 0 to Sunday 6. */
const mondayBasedWeekday = (date) => (weekdayOf(date) + 6) % 7;

/** The day of a month the schedule falls on, or null when that month is skipped. */
function dayInMonth(schedule, year, month) {
  const last = daysInMonth(year, month);
  if (schedule.day_mode === "last_day") return last;
  if (schedule.month_day <= last) return schedule.month_day;
  return schedule.missing_day_policy === "skip" ? null : last;
}

/** Every occurrence on or after the anchor date, in order. */
function* occurrences(schedule, anchor) {
  const interval = schedule.interval;
  const [year, month] = partsOf(anchor);
  for (let step = 0; step < MAX_STEPS; step += 1) {
    const k = step * interval;
    if (schedule.unit === "day") {
      yield addDays(anchor, k);
    } else if (schedule.unit === "week") {
      const weekStart = addDays(anchor, -mondayBasedWeekday(anchor) + k * 7);
      for (const weekday of schedule.weekdays) {
        const date = addDays(weekStart, weekday);
        if (date >= anchor) yield date;
      }
    } else {
      const monthIndex = schedule.unit === "month" ? month - 1 + k : schedule.month - 1;
      const y = schedule.unit === "month" ? year + Math.floor(monthIndex / 12) : year + k;
      const m = (monthIndex % 12) + 1;
      const day = dayInMonth(schedule, y, m);
      if (day !== null && dateText(y, m, day) >= anchor) yield dateText(y, m, day);
    }
  }
}

/** The first occurrence on or after `date`, or null when there is none. */
export function occurrenceOnOrAfter(schedule, anchor, date) {
  if (schedule.unit === "day" && date > anchor) {
    const days = daysBetween(anchor, date);
    return addDays(anchor, Math.ceil(days / schedule.interval) * schedule.interval);
  }
  for (const occurrence of occurrences(schedule, anchor)) if (occurrence >= date) return occurrence;
  return null;
}

/** Up to `count` occurrences on or after `date`, in order. */
export function occurrencesFrom(schedule, anchor, date, count) {
  const found = [];
  const first = occurrenceOnOrAfter(schedule, anchor, date);
  for (let next = first; next && found.length < count; next = occurrenceAfter(schedule, anchor, next)) found.push(next);
  return found;
}

/** The first occurrence after `date`. */
export function occurrenceAfter(schedule, anchor, date) {
  return occurrenceOnOrAfter(schedule, anchor, addDays(date, 1));
}

function every(interval, unit) {
  return interval === 1 ? `Every ${unit}` : `Every ${interval} ${unit}s`;
}

function listed(names) {
  return names.length <= 1 ? names.join("") : `${names.slice(0, -1).join(", ")} and ${names.at(-1)}`;
}

/** One line telling the schedule in words. */
export function summaryOf(schedule) {
  const head = every(schedule.interval, schedule.unit);
  if (schedule.unit === "day") return head;
  if (schedule.unit === "week") return `${head} on ${listed(schedule.weekdays.map((day) => WEEKDAY_NAMES[day]))}`;
  const skip =
    schedule.day_mode === "day_of_month" && schedule.month_day > 28 && schedule.missing_day_policy === "skip"
      ? " (skipped when missing)"
      : "";
  if (schedule.unit === "month") {
    return schedule.day_mode === "last_day" ? `${head} on the last day` : `${head} on day ${schedule.month_day}${skip}`;
  }
  const monthName = MONTH_NAMES[schedule.month - 1];
  return schedule.day_mode === "last_day"
    ? `${head} on the last day of ${monthName}`
    : `${head} on ${monthName} ${schedule.month_day}${skip}`;
}

/**
 * The problems of a frequency and schedule pair beyond the field shapes: the
 * unit and interval a frequency fixes, weekdays only for weeks, a day for
 * months and years, a month for years.
 */
export function scheduleErrors(type, schedule) {
  const loc = (field) => ["body", "recurrence_schedule", field];
  const errors = [];
  const unit = FREQUENCY_UNIT[type];
  if (unit && schedule.unit !== unit) errors.push(valueError(loc("unit"), `A ${type} schedule repeats by ${unit}.`));
  if (FIXED_INTERVAL[type] && schedule.interval !== FIXED_INTERVAL[type]) {
    errors.push(valueError(loc("interval"), `A ${type} schedule repeats every ${FIXED_INTERVAL[type]} ${schedule.unit}s.`));
  }
  const weekdays = schedule.weekdays;
  if (schedule.unit === "week" && weekdays.length === 0) errors.push(valueError(loc("weekdays"), "Choose at least one weekday."));
  if (schedule.unit !== "week" && weekdays.length > 0)
    errors.push(valueError(loc("weekdays"), "Weekdays are only for weekly schedules."));
  if (weekdays.some((day, index) => index > 0 && day <= weekdays[index - 1])) {
    errors.push(valueError(loc("weekdays"), "Weekdays must be ascending without repeats."));
  }
  const byMonth = schedule.unit === "month" || schedule.unit === "year";
  if (byMonth && schedule.day_mode === "day_of_month" && !schedule.month_day) errors.push(missingField(loc("month_day")));
  if (schedule.unit === "year" && !schedule.month) errors.push(missingField(loc("month")));
  return errors;
}

/** The schedule as stored: fields that do not apply to its unit are cleared. */
export function normalizedSchedule(schedule) {
  const byMonth = schedule.unit === "month" || schedule.unit === "year";
  return {
    interval: schedule.interval,
    unit: schedule.unit,
    weekdays: schedule.unit === "week" ? [...schedule.weekdays] : [],
    day_mode: schedule.day_mode,
    month_day: byMonth ? (schedule.month_day ?? null) : null,
    month: schedule.unit === "year" ? schedule.month : null,
    missing_day_policy: schedule.missing_day_policy,
  };
}

/**
 * The service's dates of a procedure: its summary, whether it needs repair and,
 * unless `dueOn` is given, its current occurrence (the first from today on).
 */
export function procedureDates(recurrence, today, dueOn) {
  const schedule = recurrence.recurrence_schedule;
  if (!schedule) return { recurrence_summary: null, recurrence_needs_repair: true, due_on: dueOn ?? null };
  const from = recurrence.recurrence_anchor_on > today ? recurrence.recurrence_anchor_on : today;
  return {
    recurrence_summary: summaryOf(schedule),
    recurrence_needs_repair: false,
    due_on: dueOn !== undefined ? dueOn : occurrenceOnOrAfter(schedule, recurrence.recurrence_anchor_on, from),
  };
}
