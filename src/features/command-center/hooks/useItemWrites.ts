/**
 * The page's writes: capture, edit, completion and deletion with their undo,
 * and the order of the lists. Every successful write refreshes the item and
 * series lists of every scope and waits for them. A failed write shows the
 * page's save error; an undo that fails shows nothing, its bar entry being
 * already gone. A reorder or move shows at once in the cached list and goes
 * back, without a message, when the service refuses it.
 */
import { useCallback, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useUndo } from "@/lib/undo";
import {
  commandCenterKeys,
  createCommandCenterItem,
  deleteCommandCenterItem,
  moveCommandCenterItem,
  reorderCommandCenterSection,
  updateCommandCenterItem,
  updateRecurringSeries,
  type CommandCenterItem,
  type CommandCenterScope,
  type CreateCommandCenterItemBody,
} from "@/records/commandCenter";
import { moveItemLocally, reorderLocally } from "../lib/dragOrdering";
import { editBody, restoreBody, type ItemDraft } from "../lib/itemBodies";

export const SAVE_FAILED_TEXT = "The item could not be saved. Reload and try again.";
export const SERIES_SAVE_FAILED_TEXT = "The recurring series could not be saved. Reload and try again.";

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

export function useItemWrites() {
  const queryClient = useQueryClient();
  const { registerUndo } = useUndo();
  const [saveError, setSaveError] = useState<string | null>(null);
  const [inFlight, setInFlight] = useState(0);
  const [localItems, setLocalItems] = useState<{ scope: CommandCenterScope; items: CommandCenterItem[] } | null>(null);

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
    async (write: () => Promise<void>, { quiet = false, fallback = SAVE_FAILED_TEXT } = {}) => {
      if (!quiet) setSaveError(null);
      setInFlight((count) => count + 1);
      try {
        await write();
      } catch (error) {
        if (!quiet) setSaveError(messageOf(error, fallback));
        return false;
      } finally {
        setInFlight((count) => count - 1);
      }
      await refresh();
      return true;
    },
    [refresh],
  );

  // The items this visit created (a capture, an undone deletion): their cards stay drawn wherever the list is scrolled.
  const [createdIds, setCreatedIds] = useState<ReadonlySet<number>>(() => new Set());
  const createItem = useCallback(async (body: CreateCommandCenterItemBody) => {
    const created = await createCommandCenterItem(body);
    if (typeof created?.id === "number") setCreatedIds((ids) => new Set(ids).add(created.id));
  }, []);

  // Every callback below keeps its identity across renders, so unchanged cards are not drawn again.
  const create = useCallback((body: CreateCommandCenterItemBody) => run(() => createItem(body)), [run, createItem]);

  const saveEdit = useCallback(
    (item: CommandCenterItem, draft: ItemDraft) => run(() => updateCommandCenterItem(item.id, editBody(item, draft))),
    [run],
  );

  const saveSeries = useCallback(
    (series: CommandCenterItem, draft: ItemDraft) =>
      run(() => updateRecurringSeries(series.id, editBody(series, draft)), { fallback: SERIES_SAVE_FAILED_TEXT }),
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
        onUndo: () => run(() => createItem(restoreBody(item)), { quiet: true }),
      });
    },
    [registerUndo, run, createItem],
  );

  /** Writes `change` into the scope's cached list at once, sends the request and puts the list back on refusal. */
  const optimistic = useCallback(
    async (
      scope: CommandCenterScope,
      change: (items: CommandCenterItem[]) => CommandCenterItem[],
      send: () => Promise<void>,
      counts: boolean,
    ) => {
      const key = commandCenterKeys.itemsOf(scope);
      // Only a read in flight needs waiting for: its cancellation puts back the state it found, over a write made meanwhile.
      const reading = queryClient.isFetching({ queryKey: key }) > 0;
      if (reading) await queryClient.cancelQueries({ queryKey: key });
      const snapshot = queryClient.getQueryData<CommandCenterItem[]>(key);
      if (snapshot) {
        const changed = change(snapshot);
        queryClient.setQueryData(key, changed);
        if (!reading) {
          // The cache tells its readers a moment later; the page shows the change with the end of the drag already.
          setLocalItems({ scope, items: changed });
          setTimeout(() => setLocalItems(null), 0);
        }
      }
      if (counts) setInFlight((count) => count + 1);
      try {
        await send();
      } catch {
        queryClient.setQueryData(key, snapshot);
        return false;
      } finally {
        if (counts) setInFlight((count) => count - 1);
      }
      await refresh();
      return true;
    },
    [queryClient, refresh],
  );

  const reorder = useCallback(
    (scope: CommandCenterScope, sectionId: string, itemIds: number[]) =>
      optimistic(
        scope,
        (items) => reorderLocally(items, sectionId, itemIds),
        () => reorderCommandCenterSection(sectionId, itemIds, scope),
        false,
      ),
    [optimistic],
  );

  const move = useCallback(
    (scope: CommandCenterScope, itemId: number, sectionId: string, position: number) =>
      optimistic(
        scope,
        (items) => moveItemLocally(items, itemId, sectionId, position),
        () => moveCommandCenterItem(itemId, sectionId, position),
        true,
      ),
    [optimistic],
  );

  return {
    createdIds,
    create,
    saveEdit,
    saveSeries,
    toggleCompletion,
    remove,
    reorder,
    move,
    localItems,
    saveError,
    writing: inFlight > 0,
  };
}
