/**
 * Part of the entry when a signed-in page load opens the dashboard: its reads
 * start as soon as the user and the navigation arrangement have answered,
 * while the application's far larger module (the interface library and the
 * router) is still arriving and being compiled. The route asks for them again
 * when it is chosen and joins these; the page takes their answers from the
 * query cache.
 */
import { prefetchDashboardReads } from "@/features/dashboard/api/prefetchDashboard";
import { appQueryClient } from "@/lib/queryClient";

export function startDashboardReads(): Promise<void> {
  return prefetchDashboardReads(appQueryClient);
}
