// A write that is not running, for the tests and benchmarks that draw a panel without its workspace.
import type { ResourceWrite } from "@/records/resourceWrite";

export function idleWrite<TInput, TResult = unknown>(pendingInputs: TInput[] = []): ResourceWrite<TInput, TResult> {
  return {
    run: async () => ({ ok: false, error: "" }),
    isPending: pendingInputs.length > 0,
    pendingInputs,
    error: null,
    failure: undefined,
    clearError: () => undefined,
  };
}
