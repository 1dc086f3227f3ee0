/**
 * Starts a read ahead of the components that show it, unless it is answered or
 * already on its way. It takes the reader's own options (retry among them), so
 * that the reader mounting later joins the request as if it had made it.
 */
import type { FetchQueryOptions, QueryClient } from "@tanstack/react-query";

export function startRead(queryClient: QueryClient, options: { queryKey: readonly unknown[]; retry?: unknown }): void {
  const state = queryClient.getQueryState(options.queryKey);
  if (state && (state.data !== undefined || state.fetchStatus !== "idle")) return;
  void queryClient.prefetchQuery(options as unknown as FetchQueryOptions);
}
