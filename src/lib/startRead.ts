/**
 * Starts a read ahead of the components that show it, unless it is answered or
 * already on its way. It takes the reader's own options (retry among them), so
 * that the reader mounting later joins the request as if it had made it, and
 * takes its answer (see freshOnMount).
 */
import type { FetchQueryOptions, QueryClient } from "@tanstack/react-query";
import { markReadAhead } from "./freshOnMount";

export function startRead(queryClient: QueryClient, options: { queryKey: readonly unknown[]; retry?: unknown }): void {
  const state = queryClient.getQueryState(options.queryKey);
  if (state && (state.data !== undefined || state.fetchStatus !== "idle")) return;
  void queryClient.prefetchQuery(options as unknown as FetchQueryOptions);
  const query = queryClient.getQueryCache().find({ queryKey: options.queryKey, exact: true });
  if (query) markReadAhead(query);
}
