/**
 * Default schedules of operating procedures: the schedule a frequency starts
 * from at an anchor date, the change of a custom schedule's unit, and whether a
 * schedule is complete enough to be saved. The service computes every
 * occurrence; nothing here derives a due date.
 */
import type { RecurrenceSchedule, RecurrenceType, RecurrenceUnit } from "../commandCenterApi";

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
  const [year, month, day] = date.split("-").map(Number);
  const sundayFirst = new Date(Date.UTC(year, month - 1, day, 12)).getUTCDay();
  return { weekday: (sundayFirst + 6) % 7, dayOfMonth: day, month };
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
