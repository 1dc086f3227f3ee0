/**
 * Runs `run` once the browser is idle (at the latest after `timeoutMs`), or after
 * `timeoutMs` where idle callbacks are missing. Returns the cancellation.
 */
export function onceIdle(run: () => void, timeoutMs: number): () => void {
  if (typeof globalThis.requestIdleCallback === "function") {
    const handle = globalThis.requestIdleCallback(run, { timeout: timeoutMs });
    return () => globalThis.cancelIdleCallback(handle);
  }
  const handle = globalThis.setTimeout(run, Math.min(timeoutMs, 500));
  return () => globalThis.clearTimeout(handle);
}
