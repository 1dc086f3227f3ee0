/**
 * The calendar in the query cache: the range of the shown dates (for all of the
 * user's workspaces; pages filter themselves), one event for its editor, and a
 * reminder a notification opens. Every calendar write invalidates the
 * "calendar" and "calendar-event" prefixes.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { QueryReaderOptions } from "@/lib/queryReader";
import { getCalendarAgenda, getCalendarEvent, getCalendarRange, getEquipmentReservations } from "./calendarApi";
import type { CalendarEvent, CalendarRange } from "./calendarRecords";

export const calendarKeys = {
  all: ["calendar"] as const,
  range: (start: string, end: string) => ["calendar", start, end, "all"] as const,
  events: ["calendar-event"] as const,
  event: (eventId: number) => ["calendar-event", eventId] as const,
  reminder: (reminderId: string) => ["calendar-reminder", reminderId] as const,
  /** One day's agenda for every workspace. */
  agenda: (day: string) => ["calendar-agenda", day, "all"] as const,
  reservations: ["equipment-reservations"] as const,
  /** The dashboard's reservations from a day on. */
  dashboardReservations: (start: string) => ["equipment-reservations", "dashboard", start] as const,
};

/** What a notification's reminder opens: its day and, when it is for an event, the event. */
export interface CalendarReminderTarget {
  reminder_id: number | string;
  date: string;
  event_id: number | null;
}

export function getCalendarReminder(reminderId: string): Promise<CalendarReminderTarget> {
  return apiRequest<CalendarReminderTarget>(`/calendar/reminders/open/${encodeURIComponent(reminderId)}`);
}

export function calendarRangeOptions(start: string, end: string) {
  return queryOptions({ queryKey: calendarKeys.range(start, end), queryFn: () => getCalendarRange(start, end) });
}

export function calendarAgendaOptions(day: string) {
  return queryOptions({ queryKey: calendarKeys.agenda(day), queryFn: () => getCalendarAgenda(day) });
}

export function dashboardReservationsOptions(start: string) {
  return queryOptions({ queryKey: calendarKeys.dashboardReservations(start), queryFn: () => getEquipmentReservations(start) });
}

export function calendarEventOptions(eventId: number) {
  return queryOptions({ queryKey: calendarKeys.event(eventId), queryFn: () => getCalendarEvent(eventId) });
}

export function calendarReminderOptions(reminderId: string) {
  return queryOptions({
    queryKey: calendarKeys.reminder(reminderId),
    queryFn: () => getCalendarReminder(reminderId),
    retry: false,
  });
}

export function useCalendarRange(
  start: string,
  end: string,
  options: QueryReaderOptions<CalendarRange, ReturnType<typeof calendarKeys.range>> = {},
) {
  return useQuery({ ...calendarRangeOptions(start, end), ...options });
}

export function useCalendarEvent(
  eventId: number,
  options: QueryReaderOptions<CalendarEvent, ReturnType<typeof calendarKeys.event>> = {},
) {
  return useQuery({ ...calendarEventOptions(eventId), ...options });
}

export function useCalendarReminder(
  reminderId: string,
  options: QueryReaderOptions<CalendarReminderTarget, ReturnType<typeof calendarKeys.reminder>> = {},
) {
  return useQuery({ ...calendarReminderOptions(reminderId), ...options });
}
