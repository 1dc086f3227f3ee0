/**
 * The history's first page, asked for as soon as the route is chosen, so that the
 * request runs while the page's module loads instead of after it.
 */
import type { QueryClient } from "@tanstack/react-query";
import { currentUserKeys, type CurrentUser } from "@/lib/currentUser";
import { hasAreaAccess } from "@/lib/permissions";
import { DEFAULT_TIMELINE_FILTERS, timelineQueryOptions } from "./timelineApi";

/**
 * Starts the request the page would make on opening: only for a signed-in user
 * the cached record grants the history to, and only when nothing is cached or
 * on its way for it (then the page's own query decides, as it always did).
 */
export function prefetchFirstTimelinePage(queryClient: QueryClient): void {
  if (!hasAreaAccess(queryClient.getQueryData<CurrentUser>(currentUserKeys.all), "timeline")) return;
  const options = timelineQueryOptions(DEFAULT_TIMELINE_FILTERS);
  if (queryClient.getQueryState(options.queryKey)) return;
  void queryClient.prefetchInfiniteQuery(options);
}
