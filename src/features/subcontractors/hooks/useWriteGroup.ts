/**
 * Writes of one place on the page that wait for one another and share one error
 * line: a write asked for while another of the group runs is dropped, and
 * starting one clears the error of all.
 */
import { useCallback, useLayoutEffect, useRef } from "react";
import type { ResourceWrite } from "@/records/resourceWrite";

type Member = Pick<ResourceWrite<never, unknown>, "isPending" | "error" | "clearError">;

export function useWriteGroup(members: readonly Member[]) {
  const busy = members.some((member) => member.isPending);
  const error = members.find((member) => member.error)?.error ?? null;
  // Stable, for callbacks the page keeps stable; it clears the members the page last drew with.
  const latest = useRef(members);
  useLayoutEffect(() => {
    latest.current = members;
  });
  const clearErrors = useCallback(() => latest.current.forEach((member) => member.clearError()), []);

  /** Runs `write` unless a write of the group runs; answers whether it went through. */
  const start = async <TInput, TResult>(write: ResourceWrite<TInput, TResult>, input: TInput): Promise<boolean> => {
    if (busy) return false;
    clearErrors();
    return (await write.run(input)).ok;
  };

  return { busy, error, clearErrors, start };
}
