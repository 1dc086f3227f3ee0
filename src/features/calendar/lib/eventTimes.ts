import type { CalendarEvent } from "@/records/calendar";
import { formatClockTime } from "./calendarDates";

/** "9:00 AM - 10:30 AM" in the user's clock format, or "Timed" when a time is missing. */
export function formatEventTimes(event: Pick<CalendarEvent, "start_time" | "end_time">, locale?: string | string[]): string {
  if (!event.start_time || !event.end_time) return "Timed";
  return `${formatClockTime(event.start_time, locale)} - ${formatClockTime(event.end_time, locale)}`;
}
