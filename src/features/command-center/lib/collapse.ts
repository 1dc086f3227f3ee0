/**
 * Folding of sections, procedure groups and business panels, and the three
 * stored preferences of the command center. Unreadable storage counts as empty.
 */
import type { CommandCenterScope } from "@/records/commandCenter";

export type AllViewMode = "overall" | "grouped";

export const ALL_VIEW_MODE_KEY = "project-velmora-command-center-all-view-mode";
export const COLLAPSED_BUSINESSES_KEY = "project-velmora-command-center-collapsed-businesses";
export const COLLAPSED_SECTIONS_KEY = "project-velmora-command-center-collapsed-sections";

/** The prefix of a view's keys: one workspace, the overall view or a business panel. */
export const collapsePrefix = {
  workspace: (scope: CommandCenterScope) => `workspace:${scope}`,
  overall: "overall",
  business: (businessId: number | null) => `business:${businessId}`,
};

export const sectionKey = (prefix: string, sectionId: string) => `${prefix}:${sectionId}`;
export const procedureGroupKey = (prefix: string, groupId: string) => `${prefix}:op:${groupId}`;

export function parseViewMode(stored: string | null): AllViewMode {
  return stored === "grouped" ? "grouped" : "overall";
}

function parseList(stored: string | null): unknown[] {
  if (stored === null) return [];
  try {
    const value: unknown = JSON.parse(stored);
    return Array.isArray(value) ? value : [];
  } catch {
    return [];
  }
}

/** Business ids and null (the personal panel); anything else is dropped. */
export function parseCollapsedBusinesses(stored: string | null): Set<number | null> {
  return new Set(
    parseList(stored).filter(
      (entry): entry is number | null => entry === null || (typeof entry === "number" && Number.isFinite(entry)),
    ),
  );
}

export function parseCollapsedKeys(stored: string | null): Set<string> {
  return new Set(parseList(stored).filter((entry): entry is string => typeof entry === "string"));
}

function readStorage(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeStorage(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Storage full or blocked: the preference lasts for this visit only.
  }
}

export function readStoredPreferences() {
  return {
    viewMode: parseViewMode(readStorage(ALL_VIEW_MODE_KEY)),
    collapsedBusinesses: parseCollapsedBusinesses(readStorage(COLLAPSED_BUSINESSES_KEY)),
    collapsedKeys: parseCollapsedKeys(readStorage(COLLAPSED_SECTIONS_KEY)),
  };
}

/** The set with the key added when absent, removed when present. */
export function toggled<T>(set: ReadonlySet<T>, key: T): Set<T> {
  const next = new Set(set);
  if (!next.delete(key)) next.add(key);
  return next;
}
