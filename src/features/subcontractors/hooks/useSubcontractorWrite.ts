/**
 * Runs one kind of write of the subcontractors page: a pending flag that keeps
 * it from starting twice, and on success the refresh of everything a write
 * changes, awaited. Resolves to the failure's message, or null on success.
 */
import { useCallback, useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { ApiError } from "@/lib/api";
import { invalidateSubcontractorQueries } from "@/records/subcontractors";

export const WRITE_FAILED = "The change could not be saved. Please try again.";

export function failureMessage(error: unknown, fallback = WRITE_FAILED): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

export function useSubcontractorWrite() {
  const queryClient = useQueryClient();
  const [pending, setPending] = useState(false);
  const running = useRef(false);
  const run = useCallback(
    async <T>(action: () => Promise<T>, fallback?: string): Promise<{ value?: T; error: string | null }> => {
      if (running.current) return { error: null };
      running.current = true;
      setPending(true);
      try {
        const value = await action();
        await invalidateSubcontractorQueries(queryClient);
        return { value, error: null };
      } catch (error) {
        // A refusal because the record changed meanwhile: fetch the latest, so reopening starts from it.
        if (error instanceof ApiError && error.status === 409)
          await invalidateSubcontractorQueries(queryClient).catch(() => undefined);
        return { error: failureMessage(error, fallback) };
      } finally {
        running.current = false;
        setPending(false);
      }
    },
    [queryClient],
  );
  return { pending, run };
}
