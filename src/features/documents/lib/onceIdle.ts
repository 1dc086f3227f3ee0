/**
 * Runs `run` once the browser is idle (at the latest after `timeoutMs`), or after
 * `timeoutMs` where idle callbacks are missing. Returns the cancellation.
 */
export function onceIdle(run: () => void, timeoutMs: number): () => void {
  if (typeof window.requestIdleCallback === "function") {
    const handle = window.requestIdleCallback(run, { timeout: timeoutMs });
    return () => window.cancelIdleCallback(handle);
  }
  const handle = window.setTimeout(run, Math.min(timeoutMs, 500));
  return () => window.clearTimeout(handle);
}
