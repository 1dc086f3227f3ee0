/** Whether the "Active" and "Archived" sections are expanded, kept in local storage as "true" or "false". */

export const ACTIVE_SECTION_KEY = "velmora-leads-active-section-expanded-v2";
export const ARCHIVED_SECTION_KEY = "velmora-leads-archived-section-expanded-v2";

export function readSectionFlag(key: string, fallback: boolean): boolean {
  try {
    const stored = window.localStorage.getItem(key);
    return stored === null ? fallback : stored === "true";
  } catch {
    return fallback;
  }
}

export function writeSectionFlag(key: string, expanded: boolean): void {
  try {
    window.localStorage.setItem(key, expanded ? "true" : "false");
  } catch {
    // A full or refused storage only forgets the choice.
  }
}
