/**
 * Writes of one place on a page that wait for one another and share one error
 * line: a write asked for while another of the group runs is dropped (nothing
 * is sent), and starting one clears the errors of all and calls `onStart`
 * (a page that shows its own banner or notice clears them there).
 */
import { useCallback, useLayoutEffect, useRef } from "react";
import type { ResourceWrite, WriteOutcome } from "./resourceWrite";

type Member = Pick<ResourceWrite<never, unknown>, "isPending" | "error" | "clearError">;

/** The answer to a write asked for while another runs: nothing was sent and there is nothing to show. */
export const DROPPED_WRITE: WriteOutcome<never> = { ok: false, error: "" };

export function useWriteGroup(members: readonly Member[], { onStart }: { onStart?: () => void } = {}) {
  const busy = members.some((member) => member.isPending);
  const error = members.find((member) => member.error)?.error ?? null;
  // Stable, for callbacks the page keeps stable; it clears the members the page last drew with.
  const latest = useRef(members);
  useLayoutEffect(() => {
    latest.current = members;
  });
  const clearErrors = useCallback(() => latest.current.forEach((member) => member.clearError()), []);

  /** Whether a step of the group may start now (none while a write runs); one that starts clears the errors. */
  const begin = () => {
    if (busy) return false;
    clearErrors();
    onStart?.();
    return true;
  };

  /** The write as a member of the group: its run is dropped while another write of the group runs. */
  const guard = <TInput, TResult>(write: ResourceWrite<TInput, TResult>): ResourceWrite<TInput, TResult> => ({
    ...write,
    run: (input, callbacks) => (begin() ? write.run(input, callbacks) : Promise.resolve(DROPPED_WRITE)),
  });

  /** Runs `write` unless a write of the group runs; answers whether it went through. */
  const start = async <TInput, TResult>(write: ResourceWrite<TInput, TResult>, input: TInput): Promise<boolean> =>
    (await guard(write).run(input)).ok;

  return { busy, error, clearErrors, begin, guard, start };
}
