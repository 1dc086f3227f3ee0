/** What a write of one external event takes and answers, whatever the destination. */

/** Dates for all-day events, zoned date-times ("2025-03-04T09:30:00[America/Denver]") for timed ones. */
export interface NativeCalendarEventPayload {
  calendarId: string | null;
  externalEventId: string | null;
  title: string;
  notes: string | null;
  allDay: boolean;
  startDate: string;
  endDate: string;
  timezone: string;
  recurrenceRule: string | null;
}

export interface NativeCalendarDeletePayload {
  externalEventId: string;
}

export interface ExternalEventResult {
  /** Empty when the destination returned none. */
  externalEventId: string;
  destinationCalendarId: string | null;
  /** The event to update no longer exists. */
  missing: boolean;
}

/** Failed only when both are false. */
export interface ExternalDeleteResult {
  deleted: boolean;
  missing: boolean;
}

export type CalendarAccessStatus =
  "authorized" | "fullAccess" | "writeOnly" | "notDetermined" | "denied" | "restricted" | "unavailable";

export interface CalendarAccessAnswer {
  status: CalendarAccessStatus | string;
  granted: boolean;
}

export interface CalendarDestination {
  id: string;
  title: string;
  sourceTitle: string;
  color: string;
  /** "google", "microsoft", "apple" or the word a device bridge reports, such as "device". */
  provider: string;
  accountName: string | null;
}

export interface CalendarDestinationGroup {
  label: string;
  calendars: CalendarDestination[];
}
