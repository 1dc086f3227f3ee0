/** Business date and time-zone helpers, in one place for the pages. */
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
