/**
 * The dashboard's reads are asked for when /app is chosen (prefetchDashboard);
 * the page that mounts a moment later takes such an answer instead of asking
 * again. Older answers are read again on every visit, as before.
 */
export const DASHBOARD_FRESH_MS = 2_000;

/** `refetchOnMount` of the dashboard's reads. */
export function refetchUnlessFresh(query: { state: { dataUpdatedAt: number } }): boolean {
  return Date.now() - query.state.dataUpdatedAt >= DASHBOARD_FRESH_MS;
}
