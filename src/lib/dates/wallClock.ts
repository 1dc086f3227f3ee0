/**
 * Wall-clock arithmetic: a calendar date and a clock time moved by minutes as
 * plain arithmetic on their fields, with no zone and so no daylight-saving
 * correction. Used where an event's end is written as the same wall clock as
 * its start plus a duration; an end past midnight moves to the next day, month
 * or year.
 */
import { formatIsoDate, parseIsoDate } from "./calendarDays";

const MINUTES_PER_DAY = 1440;
const pad = (value: number) => String(value).padStart(2, "0");

export interface WallClockTime {
  date: string;
  /** HH:MM. */
  clock: string;
}

/** The date and HH:MM `minutes` after the given date and clock ("HH:MM", any seconds ignored). */
export function addMinutesToWallClock(date: string, clock: string, minutes: number): WallClockTime {
  const [hour, minute] = clock.split(":").map(Number);
  const start = parseIsoDate(date);
  if (!start || Number.isNaN(hour) || Number.isNaN(minute)) throw new RangeError("Invalid wall-clock time");
  const total = hour * 60 + minute + minutes;
  const days = Math.floor(total / MINUTES_PER_DAY);
  const rest = total - days * MINUTES_PER_DAY;
  return {
    date: formatIsoDate(start.year, start.month, start.day + days),
    clock: `${pad(Math.floor(rest / 60))}:${pad(rest % 60)}`,
  };
}
