/**
 * De-duplication of the landing view: a reload of the same address in the same
 * analytics session within five seconds is not reported again.
 */

export const LANDING_ENTRY_KEY = "velmora.analytics.landing-entry.v1";
export const LANDING_VIEW_DEDUPE_MS = 5_000;

interface LandingEntry {
  pageUrl: string;
  sessionId: string;
  trackedAt: number;
}

// Kept for the life of the page code; serves when local storage cannot be read.
let memoryEntry: LandingEntry | null = null;

function readEntry(): LandingEntry | null {
  let text: string | null;
  try {
    text = window.localStorage.getItem(LANDING_ENTRY_KEY);
  } catch {
    return memoryEntry;
  }
  if (!text) return null;
  try {
    const value = JSON.parse(text) as Partial<LandingEntry> | null;
    return value && typeof value === "object" ? (value as LandingEntry) : null;
  } catch {
    return null;
  }
}

/** True when this view is to be reported; the entry is then recorded. */
export function claimLandingEntry(pageUrl: string, sessionId: string, now: number = Date.now()): boolean {
  const entry = readEntry();
  if (entry && entry.pageUrl === pageUrl && entry.sessionId === sessionId && typeof entry.trackedAt === "number") {
    const age = now - entry.trackedAt;
    if (age >= 0 && age <= LANDING_VIEW_DEDUPE_MS) return false;
  }
  memoryEntry = { pageUrl, sessionId, trackedAt: now };
  try {
    window.localStorage.setItem(LANDING_ENTRY_KEY, JSON.stringify(memoryEntry));
  } catch {
    // The copy in memory serves this page.
  }
  return true;
}
