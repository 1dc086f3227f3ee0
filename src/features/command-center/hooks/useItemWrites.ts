/**
 * The page's writes: capture, edit, completion and deletion with their undo.
 * Every successful write refreshes the item and series lists of every scope
 * and waits for them. A failed write shows the page's save error; an undo
 * that fails shows nothing, its bar entry being already gone.
 */
import { useCallback, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useUndo } from "@/components/UndoProvider";
import {
  commandCenterKeys,
  createCommandCenterItem,
  deleteCommandCenterItem,
  updateCommandCenterItem,
  type CommandCenterItem,
  type CreateCommandCenterItemBody,
} from "../commandCenterApi";
import { editBody, restoreBody, type ItemDraft } from "../lib/itemBodies";

export const SAVE_FAILED_TEXT = "The item could not be saved. Reload and try again.";

function messageOf(error: unknown): string {
  return error instanceof Error && error.message ? error.message : SAVE_FAILED_TEXT;
}

export function useItemWrites() {
  const queryClient = useQueryClient();
  const { registerUndo } = useUndo();
  const [saveError, setSaveError] = useState<string | null>(null);
  const [inFlight, setInFlight] = useState(0);

  const refresh = useCallback(
    () =>
      Promise.all([
        queryClient.invalidateQueries({ queryKey: commandCenterKeys.items }),
        queryClient.invalidateQueries({ queryKey: commandCenterKeys.series }),
      ]),
    [queryClient],
  );

  /** Runs one write and the refresh after it; true when the write went through. */
  const run = useCallback(
    async (write: () => Promise<void>, { quiet = false } = {}) => {
      if (!quiet) setSaveError(null);
      setInFlight((count) => count + 1);
      try {
        await write();
      } catch (error) {
        if (!quiet) setSaveError(messageOf(error));
        return false;
      } finally {
        setInFlight((count) => count - 1);
      }
      await refresh();
      return true;
    },
    [refresh],
  );

  // Every callback below keeps its identity across renders, so unchanged cards are not drawn again.
  const create = useCallback((body: CreateCommandCenterItemBody) => run(() => createCommandCenterItem(body)), [run]);

  const saveEdit = useCallback(
    (item: CommandCenterItem, draft: ItemDraft) => run(() => updateCommandCenterItem(item.id, editBody(item, draft))),
    [run],
  );

  const toggleCompletion = useCallback(
    async (item: CommandCenterItem) => {
      const completed = !item.is_completed;
      if (!(await run(() => updateCommandCenterItem(item.id, { is_completed: completed })))) return;
      if (!completed) return;
      registerUndo({
        message: "Task completed.",
        onUndo: () => run(() => updateCommandCenterItem(item.id, { is_completed: item.is_completed }), { quiet: true }),
      });
    },
    [registerUndo, run],
  );

  const remove = useCallback(
    async (item: CommandCenterItem) => {
      if (!(await run(() => deleteCommandCenterItem(item.id)))) return;
      registerUndo({
        message: "Task deleted.",
        onUndo: () => run(() => createCommandCenterItem(restoreBody(item)), { quiet: true }),
      });
    },
    [registerUndo, run],
  );

  return { create, saveEdit, toggleCompletion, remove, saveError, writing: inFlight > 0 };
}
