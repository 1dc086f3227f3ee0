import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { errorText } from "@/lib/errorText";
import { DEFAULT_UNDO_TIMEOUT_MS, MAX_UNDO_ENTRIES, UNDO_FAILED_TEXT, UndoContext, type RegisterUndoOptions } from "@/lib/undo";

interface UndoEntry {
  id: number;
  message: string;
  onUndo: () => unknown;
  failureText?: string;
}

/**
 * Offers, for a few seconds, to revert changes a page has already made on the
 * service. Entries live only as long as the provider (not across reloads).
 */
export function UndoProvider({ children }: { children?: ReactNode }) {
  const [entries, setEntries] = useState<UndoEntry[]>([]);
  // What a failed revert said: the change stays on the service, and the user must know.
  const [failure, setFailure] = useState<string | null>(null);
  // The list is also kept in a ref so that undo sees the newest entry at once,
  // even when presses come faster than renders.
  const entriesRef = useRef<UndoEntry[]>([]);
  const timersRef = useRef(new Map<number, ReturnType<typeof setTimeout>>());
  const nextIdRef = useRef(1);

  const commit = useCallback((next: UndoEntry[]) => {
    entriesRef.current = next;
    setEntries(next);
  }, []);

  const registerUndo = useCallback(
    ({ message, onUndo, timeoutMs = DEFAULT_UNDO_TIMEOUT_MS, failureText }: RegisterUndoOptions) => {
      const id = nextIdRef.current++;
      setFailure(null);
      commit([...entriesRef.current.slice(-(MAX_UNDO_ENTRIES - 1)), { id, message, onUndo, failureText }]);
      const timer = setTimeout(() => {
        timersRef.current.delete(id);
        commit(entriesRef.current.filter((entry) => entry.id !== id));
      }, timeoutMs);
      timersRef.current.set(id, timer);
    },
    [commit],
  );

  const clear = useCallback(() => {
    for (const timer of timersRef.current.values()) clearTimeout(timer);
    timersRef.current.clear();
    commit([]);
  }, [commit]);

  const undo = useCallback(async () => {
    const newest = entriesRef.current.at(-1);
    if (!newest) return;
    clearTimeout(timersRef.current.get(newest.id));
    timersRef.current.delete(newest.id);
    // Gone before the reverting action runs, so a second press reverts the next older one.
    commit(entriesRef.current.slice(0, -1));
    setFailure(null);
    try {
      await newest.onUndo();
    } catch (error) {
      setFailure(errorText(error, newest.failureText ?? UNDO_FAILED_TEXT));
    }
  }, [commit]);

  useEffect(() => {
    const timers = timersRef.current;
    return () => {
      for (const timer of timers.values()) clearTimeout(timer);
      timers.clear();
      entriesRef.current = [];
    };
  }, []);

  const value = useMemo(() => ({ registerUndo }), [registerUndo]);
  const newest = entries.at(-1);

  return (
    <UndoContext.Provider value={value}>
      {children}
      {failure && !newest && (
        <div className="pointer-events-none fixed inset-x-0 bottom-4 z-80 flex justify-center px-4 sm:bottom-6 lg:justify-end">
          <div
            role="alert"
            className="pointer-events-auto flex w-full max-w-lg items-center gap-3 rounded-lg border border-auth-panel-foreground/10 bg-auth-panel px-4 py-3 text-auth-panel-foreground shadow-lg"
          >
            <p className="min-w-0 flex-1 text-sm font-semibold">{failure}</p>
            <button
              type="button"
              onClick={() => setFailure(null)}
              className="rounded-md bg-surface px-3 py-2 text-sm font-semibold text-ink transition hover:bg-linen"
            >
              Dismiss
            </button>
          </div>
        </div>
      )}
      {newest && (
        <div className="pointer-events-none fixed inset-x-0 bottom-4 z-80 flex justify-center px-4 sm:bottom-6 lg:justify-end">
          <div
            role="status"
            aria-live="polite"
            className="pointer-events-auto flex w-full max-w-lg items-center gap-3 rounded-lg border border-auth-panel-foreground/10 bg-auth-panel px-4 py-3 text-auth-panel-foreground shadow-lg"
          >
            <div className="min-w-0 flex-1">
              <p className="truncate text-sm font-semibold">{newest.message}</p>
              <p className="text-xs text-auth-panel-foreground/70">
                {entries.length} recent change{entries.length === 1 ? "" : "s"}
              </p>
            </div>
            <button
              type="button"
              onClick={clear}
              className="rounded-md px-3 py-2 text-sm font-semibold text-auth-panel-foreground/70 transition hover:bg-auth-panel-foreground/10 hover:text-auth-panel-foreground"
            >
              Clear
            </button>
            <button
              type="button"
              onClick={() => void undo()}
              className="rounded-md bg-surface px-3 py-2 text-sm font-semibold text-ink transition hover:bg-linen"
            >
              Undo
            </button>
          </div>
        </div>
      )}
    </UndoContext.Provider>
  );
}
