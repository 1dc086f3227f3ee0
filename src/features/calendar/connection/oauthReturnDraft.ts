/**
 * The editor's draft kept while the user signs in with a calendar provider, so
 * that the calendar page can reopen the editor when it is loaded again with the
 * provider's answer. Kept for 15 minutes in the tab's session storage (local
 * storage in the Android shell, whose return reloads the page in a new tab).
 */
import { isAndroidNative } from "@/lib/mobile/androidShell";
import type { CalendarProviderWord } from "@/records/calendar";
import type { CalendarEventDraft } from "../lib/eventDraft";
import type { CalendarPanelState } from "../lib/panelState";

export const OAUTH_RETURN_STORAGE_KEY = "project-velmora-calendar-oauth-return";
export const OAUTH_RETURN_LIFETIME_MS = 15 * 60 * 1000;
const RECORD_VERSION = 1;

export interface CalendarOAuthReturnValue {
  provider: CalendarProviderWord;
  panel: CalendarPanelState;
  draft: CalendarEventDraft;
  synchronizationEnabled: boolean;
  destinationCalendarId: string | null;
}

export interface CalendarOAuthReturnRecord {
  version: number;
  storedAt: number;
  value: CalendarOAuthReturnValue;
}

function recordStorage(): Storage | null {
  if (typeof window === "undefined") return null;
  try {
    return isAndroidNative() ? window.localStorage : window.sessionStorage;
  } catch {
    return null;
  }
}

const isText = (value: unknown): value is string => typeof value === "string";
const isObject = (value: unknown): value is Record<string, unknown> =>
  Boolean(value) && typeof value === "object" && !Array.isArray(value);

const DRAFT_TEXTS = [
  "title",
  "notes",
  "category",
  "business_id",
  "start_date",
  "end_date",
  "start_time",
  "end_time",
  "timezone",
  "personal_color",
];
const RECURRENCE_TEXTS = ["repeat", "interval", "customUnit", "ends", "until", "count"];

function isValidDraft(draft: unknown): boolean {
  if (!isObject(draft)) return false;
  if (!DRAFT_TEXTS.every((field) => isText(draft[field]))) return false;
  if (typeof draft.all_day !== "boolean") return false;
  const recurrence = draft.recurrence;
  if (!isObject(recurrence)) return false;
  if (!RECURRENCE_TEXTS.every((field) => isText(recurrence[field]))) return false;
  return Array.isArray(recurrence.weekdays) && recurrence.weekdays.every(isText);
}

function isValidPanel(panel: unknown): boolean {
  if (!isObject(panel) || !Number.isSafeInteger(panel.requestId)) return false;
  if (panel.mode === "create") return isText(panel.date);
  if (panel.mode === "edit") return Number.isSafeInteger(panel.eventId) && isObject(panel.event);
  return false;
}

/** Whether a stored value can reopen the editor (the reminder fields are not examined). */
export function isValidOAuthReturnValue(value: unknown): value is CalendarOAuthReturnValue {
  if (!isObject(value)) return false;
  if (value.provider !== "google" && value.provider !== "microsoft") return false;
  if (typeof value.synchronizationEnabled !== "boolean") return false;
  if (value.destinationCalendarId !== null && !isText(value.destinationCalendarId)) return false;
  return isValidPanel(value.panel) && isValidDraft(value.draft);
}

export function storeOAuthReturnDraft(value: CalendarOAuthReturnValue): void {
  const storage = recordStorage();
  if (!storage) return;
  const record: CalendarOAuthReturnRecord = { version: RECORD_VERSION, storedAt: Date.now(), value };
  storage.setItem(OAUTH_RETURN_STORAGE_KEY, JSON.stringify(record));
}

function removeFrom(storage: () => Storage): void {
  try {
    storage().removeItem(OAUTH_RETURN_STORAGE_KEY);
  } catch {
    // storage refused: nothing more to remove there
  }
}

export function clearOAuthReturnDraft(): void {
  if (typeof window === "undefined") return;
  removeFrom(() => window.localStorage);
  removeFrom(() => window.sessionStorage);
}

/**
 * The stored value when it is current, valid and for the expected provider
 * (any provider when none is expected); anything else is removed.
 */
export function readOAuthReturnDraft(
  expectedProvider?: CalendarProviderWord | null,
  now = Date.now(),
): CalendarOAuthReturnValue | null {
  const storage = recordStorage();
  if (!storage) return null;
  let text: string | null;
  try {
    text = storage.getItem(OAUTH_RETURN_STORAGE_KEY);
  } catch {
    return null;
  }
  if (text === null) return null;
  let record: unknown;
  try {
    record = JSON.parse(text);
  } catch {
    clearOAuthReturnDraft();
    return null;
  }
  const discard = () => {
    removeFrom(() => storage);
    return null;
  };
  if (!isObject(record) || record.version !== RECORD_VERSION) return discard();
  if (typeof record.storedAt !== "number" || !Number.isFinite(record.storedAt)) return discard();
  if (now - record.storedAt > OAUTH_RETURN_LIFETIME_MS) return discard();
  if (!isValidOAuthReturnValue(record.value)) return discard();
  if (expectedProvider && record.value.provider !== expectedProvider) return discard();
  return record.value;
}
