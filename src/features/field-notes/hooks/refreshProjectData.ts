import type { QueryClient } from "@tanstack/react-query";
import { PROJECT_DATA_KEYS } from "@/records/projects/projectWrites";
import { refreshReads } from "@/records/resourceWrite";

// Kept for the project calendar synchronisation, which still refreshes by hand; the page's writes declare PROJECT_DATA_KEYS.
/** The common refresh after every write of the projects page: all its lists at once, awaited together. */
export function refreshProjectData(queryClient: QueryClient): Promise<void> {
  return refreshReads(queryClient, PROJECT_DATA_KEYS);
}
