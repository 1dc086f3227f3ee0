/**
 * Dates and time zones, in one place for the pages: calendar-date arithmetic
 * (dates/calendarDays), wall-clock arithmetic (dates/wallClock), instants and
 * zones (dates/zonedTime, with its daylight-saving rule), and the business
 * helpers built on them.
 */
export {
  DEFAULT_BUSINESS_TIMEZONE,
  FALLBACK_TIME_ZONES,
  dateInTimeZone,
  detectTimeZone,
  isValidTimeZone,
  resolveBusinessTimeZone,
  timeZoneOptions,
} from "./businessTimezone";
export { DEFAULT_WORK_DAYS, WEEKDAY_NAMES, nextWorkDay, normalizeWorkDays } from "./businessWorkDays";
export { dateRangeStatus, formatCalendarDate, todayInTimeZone, type DateRangeStatus } from "./calendarDate";
export {
  addDays,
  addMonths,
  daysBetween,
  daysInMonth,
  formatIsoDate,
  parseIsoDate,
  startOfWeek,
  weekdayOf,
  type CalendarDay,
} from "./dates/calendarDays";
export { addMinutesToWallClock, type WallClockTime } from "./dates/wallClock";
export { dateInZone, instantOfWallClock, wallClockOf, type WallClock } from "./dates/zonedTime";
