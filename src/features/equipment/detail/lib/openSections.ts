/**
 * Which sections of the detail pane are open, kept on the device as a JSON
 * list of section keys. The key starts with "project-velmora-", so signing in
 * or out forgets it.
 */
export const OPEN_SECTIONS_KEY = "project-velmora-equipment-accordions";

export const SECTION_KEYS = ["details", "inspection", "maintenance", "upcoming", "repairs", "parts", "documents"] as const;
export type SectionKey = (typeof SECTION_KEYS)[number];

const DEFAULT_OPEN: readonly SectionKey[] = ["details", "inspection"];

/** The stored set; a missing or unreadable entry gives {details, inspection}. */
export function readOpenSections(storage: Storage | undefined = globalThis.localStorage): Set<SectionKey> {
  try {
    const stored: unknown = JSON.parse(storage?.getItem(OPEN_SECTIONS_KEY) ?? "null");
    if (Array.isArray(stored) && stored.every((key) => typeof key === "string")) {
      return new Set(stored.filter((key): key is SectionKey => (SECTION_KEYS as readonly string[]).includes(key)));
    }
  } catch {
    // An unreadable entry falls back to the default below.
  }
  return new Set(DEFAULT_OPEN);
}

export function writeOpenSections(
  sections: ReadonlySet<SectionKey>,
  storage: Storage | undefined = globalThis.localStorage,
): void {
  try {
    storage?.setItem(OPEN_SECTIONS_KEY, JSON.stringify([...sections]));
  } catch {
    // A full or refused storage only costs the memory of open sections.
  }
}
