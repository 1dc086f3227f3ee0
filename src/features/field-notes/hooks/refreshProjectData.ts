import type { QueryClient } from "@tanstack/react-query";

/** Every list a project write can change, the activity timeline included. */
export const PROJECT_DATA_PREFIXES = [
  ["field-notes"],
  ["field-note-sections"],
  ["projects"],
  ["project-subcontractors"],
  ["project-templates"],
  ["timeline-events"],
] as const;

/** The common refresh after every write of the projects page: all prefixes at once, awaited together. */
export async function refreshProjectData(queryClient: QueryClient): Promise<void> {
  await Promise.all(PROJECT_DATA_PREFIXES.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
}
