/**
 * The undo registration that pages and the records' writes reach through the
 * nearest `UndoProvider` (components/UndoProvider.tsx draws the bar). It lives
 * here, below the records, so that a resource's write can offer its own undo.
 */
import { createContext, useContext } from "react";

export interface RegisterUndoOptions {
  /** Shown in the undo bar. */
  message: string;
  /** Reverts the change; may return a promise. A rejection is shown to the user. */
  onUndo: () => unknown;
  /** Lifetime of the entry; 12 seconds unless given. */
  timeoutMs?: number;
  /** Shown when reverting fails and the failure carries no text of its own. */
  failureText?: string;
}

export interface UndoContextValue {
  registerUndo: (options: RegisterUndoOptions) => void;
}

export const DEFAULT_UNDO_TIMEOUT_MS = 12_000;
/** The bar keeps at most this many entries; the oldest falls off first. */
export const MAX_UNDO_ENTRIES = 8;
/** Shown when a revert fails without a text of its own. */
export const UNDO_FAILED_TEXT = "The change could not be undone.";

export const UndoContext = createContext<UndoContextValue | null>(null);

/** The undo registration of the nearest provider. */
export function useUndo(): UndoContextValue {
  const value = useContext(UndoContext);
  if (!value) throw new Error("useUndo must be used within UndoProvider");
  return value;
}
