/**
 * The lead list the leads route asks for the moment it is chosen, ahead of the
 * modules of the guard, the shell and the page (small, and loaded with the
 * entry), and the page's reader of it. The page takes that answer however long
 * its modules took to arrive; any other answer it takes only while fresh.
 */
import { useQuery, type QueryClient } from "@tanstack/react-query";
import { refetchUnlessFresh } from "@/lib/freshOnMount";
import { leadKeys, leadsQueryOptions } from "@/records/leads";

/** When the answer to the route's own read arrived; none while the route found the list already there. */
let routeAnswerAt: number | null = null;

export function startLeadsReads(queryClient: QueryClient): void {
  routeAnswerAt = null;
  const state = queryClient.getQueryState(leadKeys.all);
  if (state && (state.data !== undefined || state.fetchStatus !== "idle")) return;
  void queryClient.prefetchQuery(leadsQueryOptions()).then(() => {
    routeAnswerAt = queryClient.getQueryState(leadKeys.all)?.dataUpdatedAt ?? null;
  });
}

function refetchListOnMount(query: { state: { dataUpdatedAt: number } }): boolean {
  return query.state.dataUpdatedAt !== routeAnswerAt && refetchUnlessFresh(query);
}

/** The lead list as the leads page reads it. */
export function useLeadList() {
  return useQuery({ ...leadsQueryOptions(), refetchOnMount: refetchListOnMount });
}
