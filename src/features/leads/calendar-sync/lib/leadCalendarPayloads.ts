/**
 * The external event of a lead follow-up and of an appointment activity.
 * Timed events carry zoned date-times ("2026-12-31T23:30:00[America/Denver]");
 * the follow-up's hour-long end is wall-clock arithmetic, without any
 * daylight-saving adjustment.
 */
import type { NativeCalendarEventPayload } from "@/features/calendar/sync/calendarSynchronization";
import { isValidTimeZone, resolveBusinessTimeZone } from "@/lib/businessTimezone";
import { addMinutesToWallClock } from "@/lib/dates";
import type { Lead, LeadActivity } from "@/records/leads";
import { LEAD_ACTIVITY_TYPES } from "../../lib/leadVocabulary";

/** Hours and minutes of a stored time ("09:30:00" → "09:30"); null for none. */
export const clockOf = (time: string | null | undefined): string | null => (time ? time.slice(0, 5) : null);

const zoned = (date: string, clock: string, zone: string) => `${date}T${clock}:00[${zone}]`;

/** The business's zone when valid, else the default business zone. */
export const businessZone = (timezone: string | null | undefined) => resolveBusinessTimeZone(timezone);

/** An appointment keeps the zone it was scheduled in when that zone is valid; else the business's. */
export function appointmentZone(
  activity: Pick<LeadActivity, "appointment_timezone">,
  businessTimezone: string | null | undefined,
): string {
  const own = activity.appointment_timezone?.trim();
  return own && isValidTimeZone(own) ? own : businessZone(businessTimezone);
}

export function followUpEventPayload(
  lead: Lead,
  destination: string | null,
  externalEventId: string | null,
  businessTimezone: string | null | undefined,
): NativeCalendarEventPayload {
  const zone = businessZone(businessTimezone);
  const date = lead.next_follow_up_date as string;
  const clock = clockOf(lead.next_follow_up_time);
  const end = clock ? addMinutesToWallClock(date, clock, 60) : null;
  return {
    calendarId: destination,
    externalEventId,
    title: `Lead Follow-Up: ${lead.customer_name}`,
    notes: lead.notes ?? "",
    allDay: !clock,
    startDate: clock ? zoned(date, clock, zone) : date,
    endDate: clock && end ? zoned(end.date, end.clock, zone) : date,
    timezone: zone,
    recurrenceRule: null,
  };
}

export function activityLabel(type: string): string {
  return LEAD_ACTIVITY_TYPES.find((entry) => entry.value === type)?.label ?? type;
}

export function activityEventPayload(
  activity: LeadActivity,
  lead: Pick<Lead, "customer_name">,
  destination: string | null,
  externalEventId: string | null,
  businessTimezone: string | null | undefined,
): NativeCalendarEventPayload {
  const zone = appointmentZone(activity, businessTimezone);
  const date = activity.appointment_date as string;
  const start = clockOf(activity.appointment_start_time);
  const end = clockOf(activity.appointment_end_time);
  const timed = Boolean(start && end);
  return {
    calendarId: destination,
    externalEventId,
    title: `${activityLabel(activity.activity_type)}: ${lead.customer_name}`,
    notes: activity.note ?? "",
    allDay: !timed,
    startDate: timed ? zoned(date, start as string, zone) : date,
    endDate: timed ? zoned(date, end as string, zone) : date,
    timezone: zone,
    recurrenceRule: null,
  };
}
