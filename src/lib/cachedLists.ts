/**
 * A record the user may no longer see leaves every cached list at once, and
 * those lists are read again, so that no page keeps offering it.
 */
import type { QueryClient, QueryKey } from "@tanstack/react-query";

/** Removes the records `drop` picks from every list cached under the key prefix `queryKey`, then reads those lists again. */
export async function dropFromCachedLists<Item>(
  queryClient: QueryClient,
  queryKey: QueryKey,
  drop: (record: Item) => boolean,
): Promise<void> {
  queryClient.setQueriesData<unknown>({ queryKey }, (data: unknown) =>
    Array.isArray(data) && data.some((record: Item) => drop(record)) ? data.filter((record: Item) => !drop(record)) : data,
  );
  await queryClient.invalidateQueries({ queryKey });
}
