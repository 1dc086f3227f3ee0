/**
 * A write of the subcontractors page through the records' write path. A refusal
 * because the record changed meanwhile also reads the latest, so that reopening
 * the record starts from it.
 */
import { useQueryClient } from "@tanstack/react-query";
import { refreshAfterConflict } from "@/records/subcontractors/subcontractorWrites";
import { useResourceWrite, type WriteCallbacks, type WriteOptions } from "@/records/resourceWrite";

export function useSubcontractorWrite<TInput, TResult>(
  options: WriteOptions<TInput, TResult>,
  callbacks: WriteCallbacks<TInput, TResult> = {},
) {
  const queryClient = useQueryClient();
  return useResourceWrite(options, {
    ...callbacks,
    onFailure: (text, failure, input) => {
      void refreshAfterConflict(queryClient, failure);
      callbacks.onFailure?.(text, failure, input);
    },
  });
}
