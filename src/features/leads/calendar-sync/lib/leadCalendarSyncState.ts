/**
 * The links between a business's lead calendar items and their external
 * events, stored on the business as JSON text in `lead_calendar_sync_state`
 * so that every client of the business sees the same links.
 */
import type { SyncStateEntry } from "@/features/calendar/sync/calendarSyncBatch";

export interface LeadCalendarSyncEntry extends SyncStateEntry {
  /** Absent on the cleanup entries of events still to be removed. */
  kind?: "follow_up" | "activity";
  leadId: number | null;
  activityId?: number;
  /** YYYY-MM-DD; empty on a cleanup entry. */
  date: string;
  /** HH:MM or null. */
  time: string | null;
  title: string;
  notes: string;
  /** Empty when a first write failed before any event existed. */
  externalEventId: string;
  calendarId: string;
  signature: string;
  error: string | null;
}

export type LeadCalendarSyncState = Record<string, LeadCalendarSyncEntry>;

export const followUpKey = (leadId: number) => `lead:${leadId}`;
export const activityKey = (activityId: number) => `activity:${activityId}`;
export const isActivityKey = (key: string) => key.startsWith("activity:");

/** The stored text as a map; nothing, broken JSON, an array or a non-object all read as an empty map. */
export function parseLeadCalendarSyncState(text: unknown): LeadCalendarSyncState {
  if (typeof text !== "string" || text === "") return {};
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return {};
  }
  if (!parsed || typeof parsed !== "object" || Array.isArray(parsed)) return {};
  return parsed as LeadCalendarSyncState;
}

/** Compact JSON text, or null for a map without keys. */
export function serializeLeadCalendarSyncState(state: Readonly<Record<string, unknown>>): string | null {
  return Object.keys(state).length === 0 ? null : JSON.stringify(state);
}

/** The placeholder of an event to remove that no stored entry names. */
export function leadCalendarCleanupEntry(externalEventId: string, calendarId: string): LeadCalendarSyncEntry {
  return {
    leadId: null,
    date: "",
    time: null,
    title: "Calendar event",
    notes: "",
    externalEventId,
    calendarId,
    signature: "",
    error: null,
  };
}
