/**
 * What a reader of a shared query may tune for itself. The key and the fetcher
 * are the resource's own and stay out of reach, so every reader shares one
 * cache entry.
 */
import type { QueryKey, UseQueryOptions } from "@tanstack/react-query";

export type QueryReaderOptions<TData, TKey extends QueryKey = QueryKey> = Omit<
  UseQueryOptions<TData, Error, TData, TKey>,
  "queryKey" | "queryFn"
>;
