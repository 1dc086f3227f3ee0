/**
 * Default schedules of operating procedures: the schedule a frequency starts
 * from at an anchor date, the change of a custom schedule's unit, and whether a
 * schedule is complete enough to be saved. The service computes every
 * occurrence; nothing here derives a due date.
 */
import { todayInTimeZone } from "@/lib/calendarDate";
import { weekdayOf } from "@/lib/dates";
import type { RecurrenceSchedule, RecurrenceType, RecurrenceUnit } from "@/records/commandCenter";

export const RECURRENCE_FREQUENCIES: readonly { value: RecurrenceType; label: string }[] = [
  { value: "daily", label: "Daily" },
  { value: "weekly", label: "Weekly" },
  { value: "biweekly", label: "Biweekly" },
  { value: "monthly", label: "Monthly" },
  { value: "quarterly", label: "Quarterly" },
  { value: "yearly", label: "Yearly" },
  { value: "custom", label: "Custom" },
];

const FREQUENCY_UNIT: Record<Exclude<RecurrenceType, "custom">, RecurrenceUnit> = {
  daily: "day",
  weekly: "week",
  biweekly: "week",
  monthly: "month",
  quarterly: "month",
  yearly: "year",
};

export const RECURRENCE_UNITS: readonly { value: RecurrenceUnit; label: string; word: string }[] = [
  { value: "day", label: "Days", word: "day" },
  { value: "week", label: "Weeks", word: "week" },
  { value: "month", label: "Months", word: "month" },
  { value: "year", label: "Years", word: "year" },
];

/** Monday 0 to Sunday 6, as the schedule counts them. */
export const WEEKDAY_NAMES = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"] as const;

export const MONTH_NAMES = [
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
] as const;

export const DATE_RULES: readonly { value: RecurrenceSchedule["day_mode"]; label: string }[] = [
  { value: "day_of_month", label: "Day of month" },
  { value: "last_day", label: "Last day of month" },
];

export const MISSING_DAY_POLICIES: readonly { value: RecurrenceSchedule["missing_day_policy"]; label: string }[] = [
  { value: "last_day", label: "Use final valid day" },
  { value: "skip", label: "Skip that month/year" },
];

const FIXED_INTERVAL: Partial<Record<RecurrenceType, number>> = { biweekly: 2, quarterly: 3 };

interface AnchorDay {
  /** 0 Monday to 6 Sunday. */
  weekday: number;
  dayOfMonth: number;
  /** 1 January to 12 December. */
  month: number;
}

/**
 * The weekday, day and month of a calendar date "YYYY-MM-DD", read from the
 * date itself so that the device's zone never moves it to a neighbouring day.
 */
export function anchorDayOf(date: string): AnchorDay {
  // No anchor date yet: today's date where the business works by default.
  const anchor = date || todayInTimeZone();
  const [, month, day] = anchor.split("-").map(Number);
  return { weekday: (weekdayOf(anchor) + 6) % 7, dayOfMonth: day, month };
}

function weekdaysFor(unit: RecurrenceUnit, current: number[] | undefined, anchor: AnchorDay): number[] {
  if (unit !== "week") return [];
  return current && current.length > 0 ? [...current] : [anchor.weekday];
}

function usesMonthDay(unit: RecurrenceUnit): boolean {
  return unit === "month" || unit === "year";
}

/** The schedule a frequency starts from, keeping what still fits of the previous one. */
export function scheduleForFrequency(
  frequency: RecurrenceType,
  anchorDate: string,
  previous?: RecurrenceSchedule | null,
): RecurrenceSchedule {
  const anchor = anchorDayOf(anchorDate);
  const unit: RecurrenceUnit = frequency === "custom" ? (previous?.unit ?? "day") : FREQUENCY_UNIT[frequency];
  const interval = FIXED_INTERVAL[frequency] ?? (previous && previous.unit === unit ? previous.interval : 1);
  return {
    unit,
    interval,
    weekdays: weekdaysFor(unit, previous?.weekdays, anchor),
    day_mode: previous?.day_mode ?? "day_of_month",
    month_day: usesMonthDay(unit) ? (previous?.month_day ?? anchor.dayOfMonth) : null,
    month: unit === "year" ? (previous?.month ?? anchor.month) : null,
    missing_day_policy: previous?.missing_day_policy ?? "last_day",
  };
}

/** A custom schedule moved to another unit. */
export function scheduleForUnit(schedule: RecurrenceSchedule, unit: RecurrenceUnit, anchorDate: string): RecurrenceSchedule {
  const anchor = anchorDayOf(anchorDate);
  return {
    ...schedule,
    unit,
    weekdays: weekdaysFor(unit, schedule.weekdays, anchor),
    month_day: usesMonthDay(unit) ? (schedule.month_day ?? anchor.dayOfMonth) : null,
    month: unit === "year" ? (schedule.month ?? anchor.month) : null,
  };
}

/** Whether the schedule names enough to generate occurrences from the anchor date. */
export function isScheduleComplete(schedule: RecurrenceSchedule, anchorDate: string | null | undefined): boolean {
  if (!anchorDate) return false;
  if (!(schedule.interval >= 1)) return false;
  if (schedule.unit === "week" && schedule.weekdays.length === 0) return false;
  if (usesMonthDay(schedule.unit) && schedule.day_mode === "day_of_month" && !schedule.month_day) return false;
  if (schedule.unit === "year" && !schedule.month) return false;
  return true;
}

/** Whether the frequency lets the user choose the interval (biweekly and quarterly fix it). */
export function hasChosenInterval(frequency: RecurrenceType): boolean {
  return FIXED_INTERVAL[frequency] === undefined;
}

/** The word after the interval: "day", "weeks"… */
export function unitWord(unit: RecurrenceUnit, interval: number): string {
  return interval === 1 ? unit : `${unit}s`;
}

/** The interval typed: a whole number, at least 1 (an empty or unreadable entry gives 1). */
export function parseInterval(text: string): number {
  const value = Math.trunc(Number(text));
  return text.trim() === "" || !Number.isFinite(value) || value < 1 ? 1 : value;
}

/** The day typed: a whole number; an empty or unreadable entry gives 0, which leaves the schedule incomplete. */
export function parseDay(text: string): number {
  const value = Math.trunc(Number(text));
  return text.trim() === "" || !Number.isFinite(value) || value < 0 ? 0 : value;
}

/** The weekdays with one ticked or unticked, ascending. */
export function toggleWeekday(weekdays: readonly number[], day: number, ticked: boolean): number[] {
  const rest = weekdays.filter((entry) => entry !== day);
  return ticked ? [...rest, day].sort((a, b) => a - b) : rest;
}
