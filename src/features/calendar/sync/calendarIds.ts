/**
 * Provider-encoded ids, which let one text name a provider, a calendar and an
 * event, and cleanup markers, which list external events still to be removed.
 * Every id that is not a valid encoded id names a device calendar or event.
 */
import type { CalendarExportProvider, CalendarProviderWord } from "@/records/calendar";

export const PROVIDER_ID_PREFIX = "velmora-calendar:v1:";
export const CLEANUP_MARKER_PREFIX = "velmora-calendar-cleanup:v1:";

export interface DecodedProviderId {
  provider: CalendarProviderWord;
  id: string;
  /** The provider's calendar of an event id; null for calendar ids and events without one. */
  calendarId: string | null;
}

export function encodeProviderCalendarId(provider: CalendarProviderWord, id: string): string {
  return PROVIDER_ID_PREFIX + encodeURIComponent(JSON.stringify({ provider, id }));
}

export function encodeProviderEventId(provider: CalendarProviderWord, id: string, calendarId: string | null): string {
  return PROVIDER_ID_PREFIX + encodeURIComponent(JSON.stringify({ provider, id, calendarId }));
}

/** The parts of a valid encoded id, or null for anything else (a device id). */
export function decodeProviderId(value: string | null | undefined): DecodedProviderId | null {
  if (typeof value !== "string" || !value.startsWith(PROVIDER_ID_PREFIX)) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(decodeURIComponent(value.slice(PROVIDER_ID_PREFIX.length)));
  } catch {
    return null;
  }
  if (!parsed || typeof parsed !== "object") return null;
  const { provider, id, calendarId } = parsed as Record<string, unknown>;
  if ((provider !== "google" && provider !== "microsoft") || typeof id !== "string") return null;
  return { provider, id, calendarId: typeof calendarId === "string" ? calendarId : null };
}

/** "google" or "microsoft" for a valid encoded id, else "apple" (every device calendar). */
export function calendarIdProvider(id: string | null | undefined): CalendarExportProvider {
  return decodeProviderId(id)?.provider ?? "apple";
}

/** The marker of the ids still to remove (repeats dropped, first order kept); null for none. */
export function formatCleanupMarker(ids: readonly string[]): string | null {
  const unique = [...new Set(ids)];
  return unique.length === 0 ? null : CLEANUP_MARKER_PREFIX + JSON.stringify(unique);
}

/** The ids a marker lists; empty for anything that is not a marker of a text list. */
export function parseCleanupMarker(text: string | null | undefined): string[] {
  if (typeof text !== "string" || !text.startsWith(CLEANUP_MARKER_PREFIX)) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(text.slice(CLEANUP_MARKER_PREFIX.length));
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  return parsed.filter((id): id is string => typeof id === "string" && id !== "");
}
