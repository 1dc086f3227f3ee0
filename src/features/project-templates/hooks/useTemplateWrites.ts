/**
 * Runs the writes of the templates page. Each action has its own in-flight
 * flag (so only its own button waits) and its own failure message, shown
 * beside it until the action is tried again. A success refreshes every list a
 * template write can change, awaited; a failure refreshes nothing and leaves
 * the drafts to the caller, which resets them only after a success.
 */
import { useCallback, useRef, useState } from "react";
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { projectItemKeys, projectKeys, projectSectionKeys } from "@/records/projects";
import { projectTemplateKeys } from "@/records/projectTemplates";

export const WRITE_FAILED = "The change could not be saved. Please try again.";

const TEMPLATE_DATA_PREFIXES = [
  projectTemplateKeys.all,
  projectKeys.all,
  projectItemKeys.all,
  projectSectionKeys.all,
  ["timeline-events"],
] as const;

/** The five lists a template write can change (projects made from templates, the history), all at once. */
export async function refreshTemplateData(queryClient: QueryClient): Promise<void> {
  await Promise.all(TEMPLATE_DATA_PREFIXES.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
}

function failureMessage(error: unknown): string {
  return error instanceof Error && error.message ? error.message : WRITE_FAILED;
}

export type WriteOutcome<T> = { ok: true; value: T } | { ok: false };

export function useTemplateWrites() {
  const queryClient = useQueryClient();
  const [pending, setPending] = useState<ReadonlySet<string>>(new Set());
  const [errors, setErrors] = useState<Readonly<Record<string, string>>>({});
  const running = useRef(new Set<string>());

  const mark = useCallback((key: string, on: boolean) => {
    if (on) running.current.add(key);
    else running.current.delete(key);
    setPending(new Set(running.current));
  }, []);

  const setError = useCallback((key: string, message: string | null) => {
    setErrors((current) => {
      if (message === null && !(key in current)) return current;
      const next = { ...current };
      if (message === null) delete next[key];
      else next[key] = message;
      return next;
    });
  }, []);

  /**
   * Runs `action` unless the same in-flight flag is up. `errorKey` names where
   * the failure shows; `pendingKey` (default the same) is the flag, which
   * several rows may share.
   */
  const run = useCallback(
    async <T>(errorKey: string, action: () => Promise<T>, pendingKey = errorKey): Promise<WriteOutcome<T>> => {
      if (running.current.has(pendingKey)) return { ok: false };
      mark(pendingKey, true);
      setError(errorKey, null);
      try {
        const value = await action();
        await refreshTemplateData(queryClient);
        return { ok: true, value };
      } catch (error) {
        setError(errorKey, failureMessage(error));
        return { ok: false };
      } finally {
        mark(pendingKey, false);
      }
    },
    [mark, queryClient, setError],
  );

  /** Drops the messages of the given keys (those of another template, once the user moves on). */
  const clearErrors = useCallback((keep: (key: string) => boolean = () => false) => {
    setErrors((current) => {
      const kept = Object.entries(current).filter(([key]) => keep(key));
      return kept.length === Object.keys(current).length ? current : Object.fromEntries(kept);
    });
  }, []);

  return {
    run,
    isPending: (key: string) => pending.has(key),
    errorOf: (key: string): string | null => errors[key] ?? null,
    clearErrors,
  };
}
