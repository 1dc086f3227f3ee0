/** The collapsed section keys, kept across visits; the sign-in clean-up removes the key with the others of its prefix. */
export const COLLAPSED_STORAGE_KEY = "project-velmora-intelligence-collapsed";

/** The stored set: an unreadable or non-array value is the empty set; non-text entries are dropped. */
export function parseCollapsed(stored: string | null): Set<string> {
  if (stored === null) return new Set();
  try {
    const value: unknown = JSON.parse(stored);
    if (!Array.isArray(value)) return new Set();
    return new Set(value.filter((entry): entry is string => typeof entry === "string"));
  } catch {
    return new Set();
  }
}

export function readCollapsed(): Set<string> {
  try {
    return parseCollapsed(window.localStorage.getItem(COLLAPSED_STORAGE_KEY));
  } catch {
    return new Set();
  }
}

export function writeCollapsed(keys: ReadonlySet<string>): void {
  try {
    window.localStorage.setItem(COLLAPSED_STORAGE_KEY, JSON.stringify([...keys]));
  } catch {
    // storage full or refused: the sections still toggle for this visit
  }
}
