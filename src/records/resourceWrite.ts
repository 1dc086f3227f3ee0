/**
 * The one way the interface writes to the service. Every save, create, delete
 * and send runs through `useResourceWrite` with the write's options, which sit
 * beside the resource's reads (`contactWrites.create` next to
 * `contactsQueryOptions`). The hook owns what every write needs: the busy
 * state, the user's text for any failure (lib/errorText.ts), the refresh of
 * exactly the lists the write changes, an optimistic change put back when the
 * service refuses, and the undo offer. `run` never throws: it answers whether
 * the write went through, and a failure is always in `error` for the page to
 * show.
 */
import { useMutation, useQueryClient, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { useCallback, useContext, useLayoutEffect, useRef, useState } from "react";
import { errorText } from "@/lib/errorText";
import { UndoContext, type UndoContextValue } from "@/lib/undo";

/** What the undo bar offers after a write went through. */
export interface WriteUndo {
  /** The bar's line, e.g. "Contact deleted". */
  message: string;
  /** Takes the change back on the service. */
  revert: () => Promise<unknown>;
  /** Shown when the revert fails without a text of its own. */
  failureText?: string;
  timeoutMs?: number;
}

export interface WriteOptions<TInput, TResult> {
  /** The request (or requests) of the write. */
  write: (input: TInput) => Promise<TResult>;
  /** The sentence shown when the failure carries no text of its own. */
  failureText: string;
  /** A sentence of the resource's own for a refusal it knows; `null` leaves the failure's own text. */
  explainFailure?: (failure: unknown, input: TInput) => string | null;
  /**
   * The reads the write changes, refreshed once it went through; the write ends
   * when they have been read again. The empty key `[]` stands for every read.
   */
  refreshes?: readonly QueryKey[] | ((input: TInput) => readonly QueryKey[]);
  /**
   * Reads them again after a failure too, for a write whose refusal can leave the service in
   * another state than the page believes (a punch refused because the shift was already closed).
   */
  refreshOnFailure?: boolean;
  /** `false`: the write ends with the service's answer, and its reads are refreshed behind it. */
  awaitRefresh?: boolean;
  /** Puts the service's answer into the cache at once, ahead of the refresh. */
  storeAnswer?: (queryClient: QueryClient, result: TResult, input: TInput) => void;
  /** Shows the change in the cache before the service answers; returns what puts it back on a refusal. */
  optimistic?: (queryClient: QueryClient, input: TInput) => (() => void) | Promise<() => void>;
  /** The undo offered once the write went through. */
  undo?: (result: TResult, input: TInput) => WriteUndo | null;
}

/** What the page itself does around a write. */
export interface WriteCallbacks<TInput, TResult> {
  /** Runs once the write went through, before the refresh (close the form, clear the draft). */
  onSuccess?: (result: TResult, input: TInput) => void | Promise<void>;
  /** Runs with the user's text when the write failed. */
  onFailure?: (text: string, failure: unknown, input: TInput) => void;
}

interface RunOf<TInput, TResult> {
  input: TInput;
  callbacks?: WriteCallbacks<TInput, TResult>;
}

export type WriteOutcome<TResult> = { ok: true; value: TResult } | { ok: false; error: string };

export interface ResourceWrite<TInput, TResult> {
  /**
   * Sends the write; answers whether it went through, never throws. Callbacks given here run
   * after the hook's own, for this run only.
   */
  run: (input: TInput, callbacks?: WriteCallbacks<TInput, TResult>) => Promise<WriteOutcome<TResult>>;
  /** True while any run of this write is under way (its refresh included). */
  isPending: boolean;
  /** The inputs of the runs under way, for a row that shows its own busy state. */
  pendingInputs: readonly TInput[];
  /** The user's text of the latest failure, until the next run or `clearError`. */
  error: string | null;
  /** The latest failure itself, for a page that words or places it by its kind. */
  failure: unknown;
  clearError: () => void;
}

/** Declares a write; the identity function that gives the options their types. */
export function writeOptions<TInput = void, TResult = unknown>(
  options: WriteOptions<TInput, TResult>,
): WriteOptions<TInput, TResult> {
  return options;
}

/** The user's text for a failed write of `options`. */
export function writeFailureText<TInput>(
  options: Pick<WriteOptions<TInput, never>, "failureText" | "explainFailure">,
  failure: unknown,
  input: TInput,
): string {
  return options.explainFailure?.(failure, input) ?? errorText(failure, options.failureText);
}

/** Reads the given keys again and waits for them. */
export async function refreshReads(queryClient: QueryClient, keys: readonly QueryKey[]): Promise<void> {
  await Promise.all(keys.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
}

function keysOf<TInput, TResult>(options: WriteOptions<TInput, TResult>, input: TInput) {
  const { refreshes } = options;
  if (!refreshes) return [];
  return typeof refreshes === "function" ? refreshes(input) : refreshes;
}

function offerUndo(undo: UndoContextValue | null, offer: WriteUndo, afterRevert: () => Promise<void>) {
  if (!undo) throw new Error("A write with an undo must be used within UndoProvider");
  undo.registerUndo({
    message: offer.message,
    timeoutMs: offer.timeoutMs,
    failureText: offer.failureText,
    onUndo: async () => {
      try {
        await offer.revert();
      } finally {
        await afterRevert();
      }
    },
  });
}

export function useResourceWrite<TInput = void, TResult = unknown>(
  options: WriteOptions<TInput, TResult>,
  callbacks: WriteCallbacks<TInput, TResult> = {},
): ResourceWrite<TInput, TResult> {
  const queryClient = useQueryClient();
  const undo = useContext(UndoContext);
  const [pendingInputs, setPendingInputs] = useState<readonly TInput[]>([]);
  const [error, setError] = useState<{ text: string; failure: unknown } | null>(null);
  // A run reads the options and callbacks the page last drew with, so that `run` keeps one identity.
  const latest = useRef({ options, callbacks, undo });
  useLayoutEffect(() => {
    latest.current = { options, callbacks, undo };
  });

  const { mutateAsync } = useMutation<TResult, unknown, RunOf<TInput, TResult>>({
    mutationFn: async ({ input, callbacks: ofThisRun }) => {
      const { options, callbacks, undo } = latest.current;
      const putBack = options.optimistic ? await options.optimistic(queryClient, input) : undefined;
      const keys = keysOf(options, input);
      let result: TResult;
      try {
        result = await options.write(input);
      } catch (failure) {
        putBack?.();
        if (options.refreshOnFailure) await refreshReads(queryClient, keys);
        throw failure;
      }
      // From here on the write went through: what follows never turns it into a failure.
      try {
        options.storeAnswer?.(queryClient, result, input);
        await callbacks.onSuccess?.(result, input);
        await ofThisRun?.onSuccess?.(result, input);
        const offer = options.undo?.(result, input);
        if (offer) offerUndo(undo, offer, () => refreshReads(queryClient, keys));
      } catch (sideFailure) {
        console.error("A step after a successful write failed.", sideFailure);
      }
      const refresh = refreshReads(queryClient, keys);
      if (options.awaitRefresh !== false) await refresh;
      return result;
    },
  });

  const run = useCallback(
    async (input: TInput, ofThisRun?: WriteCallbacks<TInput, TResult>): Promise<WriteOutcome<TResult>> => {
      setError(null);
      setPendingInputs((inputs) => [...inputs, input]);
      try {
        return { ok: true, value: await mutateAsync({ input, callbacks: ofThisRun }) };
      } catch (failure) {
        const { options, callbacks } = latest.current;
        const text = writeFailureText(options, failure, input);
        setError({ text, failure });
        callbacks.onFailure?.(text, failure, input);
        ofThisRun?.onFailure?.(text, failure, input);
        return { ok: false, error: text };
      } finally {
        setPendingInputs((inputs) => {
          const index = inputs.indexOf(input);
          return index < 0 ? inputs : [...inputs.slice(0, index), ...inputs.slice(index + 1)];
        });
      }
    },
    [mutateAsync],
  );

  const clearError = useCallback(() => setError(null), []);

  return {
    run,
    isPending: pendingInputs.length > 0,
    pendingInputs,
    error: error?.text ?? null,
    failure: error?.failure,
    clearError,
  };
}
