// The user's dashboard layout as the service keeps it under /settings/dashboard.
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { QueryReaderOptions } from "@/lib/queryReader";
import { normalizeDashboardLayout, toWire, type DashboardLayout } from "../lib/dashboardLayout";

export const dashboardLayoutKeys = {
  all: ["dashboard-layout"] as const,
};

const LAYOUT_PATH = "/settings/dashboard";

export async function loadDashboardLayout(): Promise<DashboardLayout> {
  return normalizeDashboardLayout(await apiRequest<unknown>(LAYOUT_PATH));
}

/** Saves the layout; an answer without hidden ids keeps the ones that were sent. */
export async function saveDashboardLayout(layout: DashboardLayout): Promise<DashboardLayout> {
  const body = toWire(layout);
  const answer = await apiRequest<unknown>(LAYOUT_PATH, { method: "PUT", body: JSON.stringify(body) });
  return normalizeDashboardLayout(answer, body.hidden_ids);
}

export function dashboardLayoutQueryOptions() {
  return queryOptions({
    queryKey: dashboardLayoutKeys.all,
    queryFn: loadDashboardLayout,
    // Another device may have changed it: read again on every visit and reconnection.
    staleTime: 0,
    refetchOnMount: "always",
    refetchOnReconnect: "always",
  });
}

export function useDashboardLayoutQuery(options: QueryReaderOptions<DashboardLayout, typeof dashboardLayoutKeys.all> = {}) {
  return useQuery({ ...dashboardLayoutQueryOptions(), ...options });
}
