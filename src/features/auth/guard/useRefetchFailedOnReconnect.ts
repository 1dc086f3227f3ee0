import { useEffect, useRef } from "react";
import { useQueryClient } from "@tanstack/react-query";

/**
 * Once the current user reads again after failing, the reads of the page that
 * failed meanwhile are asked again, so the page heals without a reload.
 */
export function useRefetchFailedOnReconnect(userReadFailing: boolean): void {
  const queryClient = useQueryClient();
  const wasFailing = useRef(false);
  useEffect(() => {
    if (wasFailing.current && !userReadFailing) {
      void queryClient.refetchQueries({ type: "active", predicate: (query) => query.state.status === "error" });
    }
    wasFailing.current = userReadFailing;
  }, [userReadFailing, queryClient]);
}
