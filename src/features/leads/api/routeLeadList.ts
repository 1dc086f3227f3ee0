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

/**
 * Asks for the list unless it is already here or on its way. Settles once the
 * read it started is answered or has failed, at once when it started none.
 */
export function startLeadsReads(queryClient: QueryClient): Promise<void> {
  routeAnswerAt = null;
  const state = queryClient.getQueryState(leadKeys.all);
  if (state && (state.data !== undefined || state.fetchStatus !== "idle")) return Promise.resolve();
  return queryClient.prefetchQuery(leadsQueryOptions()).then(() => {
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
