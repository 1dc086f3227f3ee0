// Records and a fake external calendar shared by the lead calendar tests.
import type { CommandCenterItem } from "@/records/commandCenter";
import {
  decodeProviderId,
  encodeProviderCalendarId,
  encodeProviderEventId,
  type ExternalEventResult,
  type NativeCalendarEventPayload,
} from "@/features/calendar/sync/calendarSynchronization";
import type { Lead, LeadActivity } from "@/records/leads";
import type { SyncBusiness } from "../lib/leadCalendarItems";
import type { LeadCalendarOperations } from "../lib/leadCalendarWrites";

export const CREW = encodeProviderCalendarId("google", "crew");
export const FAMILY = encodeProviderCalendarId("google", "family");
export const OUTLOOK = encodeProviderCalendarId("microsoft", "AAMk");

/** A fixed "now": 2026-12-14 18:00 UTC, which is 11:00 on the 14th in Denver. */
export const NOW = new Date("2026-12-14T18:00:00Z");

export const lead = (id: number, fields: Partial<Lead> = {}): Lead => ({
  id,
  business_id: 2,
  customer_name: `Lead ${id}`,
  project_name: null,
  phone: null,
  email: null,
  opportunity_description: null,
  notes: null,
  last_contact_date: null,
  next_follow_up_date: "2026-12-20",
  next_follow_up_time: "09:30:00",
  status: "active",
  archived_at: null,
  converted_project_id: null,
  calendar_reminder_minutes: 15,
  calendar_reminder_time: "08:00",
  ...fields,
});

export const openItem = (leadId: number, fields: Partial<CommandCenterItem> = {}): CommandCenterItem => ({
  id: 1000 + leadId,
  business_id: 2,
  section: "today",
  title: `Follow up with Lead ${leadId}`,
  description: null,
  due_on: null,
  is_completed: false,
  position: leadId,
  source_type: "lead",
  source_id: leadId,
  ...fields,
});

export const appointment = (id: number, leadId: number, fields: Partial<LeadActivity> = {}): LeadActivity => ({
  id,
  lead_id: leadId,
  activity_type: "site_visit",
  outcome: null,
  note: "Bring the ladder",
  occurred_at: "2026-12-01T10:00:00Z",
  actor_name: "Dana Demo",
  is_system: false,
  previous_status: "active",
  next_status: "active",
  appointment_status: "scheduled",
  appointment_date: "2026-12-16",
  appointment_start_time: "09:00:00",
  appointment_end_time: "10:30:00",
  appointment_timezone: "America/Denver",
  calendar_event_id: 500 + id,
  calendar_event_is_completed: false,
  ...fields,
});

export const business = (fields: Partial<SyncBusiness> = {}): SyncBusiness => ({
  id: 2,
  name: "Summit Roofing Co.",
  timezone: "America/Denver",
  apple_calendar_id: CREW,
  apple_calendar_name: "Crew",
  lead_calendar_sync_state: null,
  ...fields,
});

interface FakeEvent {
  calendar: string;
  payload: NativeCalendarEventPayload;
}

/**
 * A provider calendar in memory behind the run's operations. `fail` makes the
 * next call of an operation throw (once per listed name), `log` lists every
 * call in order, `stored` the texts persisted.
 */
export function fakeCalendar(initialState: string | null = null) {
  const events = new Map<string, FakeEvent>();
  const log: string[] = [];
  const stored: Array<string | null> = [];
  /** Ids deleted while the last stored map linked a wanted item to them: must stay empty. */
  const deletedWhileLinked: string[] = [];
  /** The keys of the items the current run wants; entries under other keys only wait for removal. */
  const wanted = { keys: new Set<string>() };
  const currentState = () => (stored.length > 0 ? stored[stored.length - 1] : initialState);
  const fail = new Map<string, number>();
  let counter = 0;
  const failing = (name: string) => {
    const left = fail.get(name) ?? 0;
    if (left <= 0) return false;
    fail.set(name, left - 1);
    return true;
  };
  const create = (payload: NativeCalendarEventPayload): ExternalEventResult => {
    const calendar = decodeProviderId(payload.calendarId)!;
    counter += 1;
    const id = encodeProviderEventId(calendar.provider, `e${counter}`, calendar.id);
    events.set(id, { calendar: payload.calendarId!, payload });
    return { externalEventId: id, destinationCalendarId: payload.calendarId, missing: false };
  };
  const operations: LeadCalendarOperations = {
    async upsertEvent(payload) {
      log.push(`create ${payload.title}`);
      if (failing("create")) throw new Error("Provider refused the event.");
      return create(payload);
    },
    async updateEvent(payload) {
      log.push(`update ${payload.title}`);
      if (failing("update")) throw new Error("Provider is busy.");
      const id = payload.externalEventId!;
      if (!events.has(id)) return { externalEventId: "", destinationCalendarId: payload.calendarId, missing: true };
      events.set(id, { calendar: payload.calendarId!, payload });
      return { externalEventId: id, destinationCalendarId: payload.calendarId, missing: false };
    },
    async deleteEvent(id) {
      log.push(`delete ${events.get(id)?.payload.title ?? id}`);
      const links = Object.entries(JSON.parse(currentState() ?? "{}") as Record<string, { externalEventId?: string }>);
      if (links.some(([key, entry]) => wanted.keys.has(key) && entry.externalEventId === id)) deletedWhileLinked.push(id);
      if (failing("delete")) throw new Error("Provider could not delete.");
      return events.delete(id) ? { deleted: true, missing: false } : { deleted: false, missing: true };
    },
    async persistState(text) {
      log.push("persist");
      if (failing("persist")) throw new Error("Service unavailable");
      stored.push(text);
    },
  };
  /** An event put into the calendar from outside the run (an earlier run's). */
  const seed = (payload: Partial<NativeCalendarEventPayload> & { calendarId: string; title: string }) =>
    create({
      externalEventId: null,
      notes: "",
      allDay: true,
      startDate: "2026-12-20",
      endDate: "2026-12-20",
      timezone: "America/Denver",
      recurrenceRule: null,
      ...payload,
    });
  const titles = (calendar?: string) =>
    [...events.values()]
      .filter((event) => calendar === undefined || event.calendar === calendar)
      .map((event) => event.payload.title)
      .sort();
  return { events, log, stored, fail, operations, seed, titles, currentState, deletedWhileLinked, wanted };
}
