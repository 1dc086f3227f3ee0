import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useCallback } from "react";

/** Marks every read under the given keys stale and reads the shown ones again. */
export function useInvalidate(): (keys: readonly QueryKey[]) => Promise<void> {
  const client = useQueryClient();
  return useCallback(
    async (keys) => {
      await Promise.all(keys.map((queryKey) => client.invalidateQueries({ queryKey })));
    },
    [client],
  );
}
