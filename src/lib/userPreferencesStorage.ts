/**
 * Per-user preferences kept in local storage by the calendar and projects
 * pages. Their keys end in the user's encoded e-mail, so they survive sign-out.
 * Every reader degrades to its default when storage is refused or holds junk.
 */
import { encodeStorageEmail } from "./appStorage";

export type CalendarView = "month" | "week" | "day";

export interface CalendarPreferences {
  view: CalendarView;
  /** "personal" or "business:<id>"; absent when nothing valid was stored. */
  workspaces?: string[];
  /** Project ids as texts, or null for "no filter". */
  projects: string[] | null;
}

const CALENDAR_PREFERENCES_PREFIX = "project-velmora-calendar-preferences:";
const CALENDAR_VIEW_FALLBACK_KEY = "project-velmora-calendar-view";

const POSITIVE_INTEGER_TEXT = /^[1-9][0-9]*$/;
const WORKSPACE_ENTRY = /^(personal|business:[1-9][0-9]*)$/;

function calendarPreferencesKey(email: string): string {
  return `${CALENDAR_PREFERENCES_PREFIX}${encodeStorageEmail(email)}`;
}

function isCalendarView(value: unknown): value is CalendarView {
  return value === "month" || value === "week" || value === "day";
}

/**
 * null stays null; a non-list, or a list with any invalid element, gives
 * undefined (the field is dropped); otherwise the list without repeats.
 */
function filterList(value: unknown, validForm: RegExp): string[] | null | undefined {
  if (value === null) return null;
  if (!Array.isArray(value)) return undefined;
  if (!value.every((entry) => typeof entry === "string" && validForm.test(entry))) return undefined;
  return [...new Set(value as string[])];
}

export function readCalendarPreferences(email: string): CalendarPreferences {
  const fallback: CalendarPreferences = { view: "month", projects: null };
  if (typeof window === "undefined") return fallback;
  try {
    const storedView = window.localStorage.getItem(CALENDAR_VIEW_FALLBACK_KEY);
    if (storedView === "week" || storedView === "day") fallback.view = storedView;
    const raw = window.localStorage.getItem(calendarPreferencesKey(email));
    if (!raw) return fallback;
    const parsed: unknown = JSON.parse(raw);
    if (typeof parsed !== "object" || parsed === null) return fallback;
    const stored = parsed as Record<string, unknown>;
    const result: CalendarPreferences = {
      view: isCalendarView(stored.view) ? stored.view : fallback.view,
      projects: null,
    };
    const workspaces = filterList(stored.workspaces, WORKSPACE_ENTRY);
    if (workspaces) result.workspaces = workspaces;
    const projects = filterList(stored.projects, POSITIVE_INTEGER_TEXT);
    result.projects = projects && projects.length > 0 ? projects : null;
    return result;
  } catch {
    return fallback;
  }
}

export function writeCalendarPreferences(email: string, preferences: CalendarPreferences): void {
  if (typeof window === "undefined") return;
  try {
    window.localStorage.setItem(calendarPreferencesKey(email), JSON.stringify(preferences));
  } catch {
    // A full or refused storage only loses the preference.
  }
}

/** The projects page's per-user keys for the selected workspace and the active project. */
export function projectsStorageKeys(email: string): { workspace: string; project: string } {
  const encoded = encodeStorageEmail(email);
  return {
    workspace: `project-velmora-field-notes-workspace:${encoded}`,
    project: `project-velmora-active-project:${encoded}`,
  };
}

/** The positive safe integer stored under `key` in local storage, else null. */
export function readStoredPositiveInteger(key: string): number | null {
  if (typeof window === "undefined") return null;
  let raw: string | null;
  try {
    raw = window.localStorage.getItem(key);
  } catch {
    return null;
  }
  if (!raw) return null;
  const value = Number(raw);
  return Number.isSafeInteger(value) && value > 0 ? value : null;
}
