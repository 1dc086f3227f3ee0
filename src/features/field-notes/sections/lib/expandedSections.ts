import { sectionKey } from "@/features/field-notes/lib/projectSections";

/** Local storage key of the open sections: not per user, cleared at sign-in and sign-out. */
export const PROJECT_SECTION_ACCORDION_KEY = "project-velmora-project-section-accordion";

const DEFAULT_EXPANDED: readonly string[] = ["project_tasks"];

/** The stored open set; the tasks of every project when nothing readable is stored. */
export function readExpandedSections(storage: Pick<Storage, "getItem"> | undefined = globalThis.localStorage): Set<string> {
  try {
    const stored = storage?.getItem(PROJECT_SECTION_ACCORDION_KEY);
    if (stored == null) return new Set(DEFAULT_EXPANDED);
    const entries: unknown = JSON.parse(stored);
    if (!Array.isArray(entries)) return new Set(DEFAULT_EXPANDED);
    return new Set(entries.filter((entry): entry is string => typeof entry === "string"));
  } catch {
    return new Set(DEFAULT_EXPANDED);
  }
}

export function writeExpandedSections(
  expanded: ReadonlySet<string>,
  storage: Pick<Storage, "setItem"> | undefined = globalThis.localStorage,
): void {
  try {
    storage?.setItem(PROJECT_SECTION_ACCORDION_KEY, JSON.stringify([...expanded]));
  } catch {
    // A full or blocked storage only forgets the open sections.
  }
}

/** Open when the set holds this project's entry or the bare category (every project). */
export function isSectionExpanded(expanded: ReadonlySet<string>, projectId: number | string, category: string): boolean {
  return expanded.has(sectionKey(projectId, category)) || expanded.has(category);
}

/** The toggle drops the bare category first, then closes an open section or opens a closed one in this project. */
export function toggleExpandedSection(expanded: ReadonlySet<string>, projectId: number | string, category: string): Set<string> {
  const wasExpanded = isSectionExpanded(expanded, projectId, category);
  const next = new Set(expanded);
  next.delete(category);
  if (wasExpanded) next.delete(sectionKey(projectId, category));
  else next.add(sectionKey(projectId, category));
  return next;
}

export function withExpandedSection(expanded: ReadonlySet<string>, projectId: number | string, category: string): Set<string> {
  const key = sectionKey(projectId, category);
  return expanded.has(key) ? new Set(expanded) : new Set([...expanded, key]);
}
