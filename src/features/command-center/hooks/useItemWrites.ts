/**
 * The page's writes: capture, edit, completion and deletion with their undo,
 * and the order of the lists, each through its write of
 * records/commandCenterWrites. The page has one save error: the latest failed
 * capture, edit, completion, deletion or series edit, cleared when another
 * starts. A reorder or move shows at once in the cached list and goes back,
 * without a message, when the service refuses it.
 */
import { useCallback, useMemo, useState } from "react";
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import {
  commandCenterKeys,
  createCommandCenterItem,
  type CommandCenterItem,
  type CommandCenterScope,
  type CreateCommandCenterItemBody,
} from "@/records/commandCenter";
import { commandCenterWrites, type ItemMove, type SectionOrder } from "@/records/commandCenterWrites";
import { useResourceWrite, type WriteOptions } from "@/records/resourceWrite";
import { moveItemLocally, reorderLocally } from "../lib/dragOrdering";
import { editBody, restoreBody, type ItemDraft } from "../lib/itemBodies";

type ListChange<TInput> = (items: CommandCenterItem[], input: TInput) => CommandCenterItem[];

const reordered: ListChange<SectionOrder> = (items, { sectionId, itemIds }) => reorderLocally(items, sectionId, itemIds);
const moved: ListChange<ItemMove> = (items, { itemId, sectionId, position }) =>
  moveItemLocally(items, itemId, sectionId, position);

/** A reorder or move written into the scope's cached list before the service answers; put back on refusal. */
function shownAtOnce<TInput extends { scope: CommandCenterScope }>(
  options: WriteOptions<TInput, void>,
  change: ListChange<TInput>,
): WriteOptions<TInput, void> {
  return {
    ...options,
    optimistic: async (queryClient, input) => {
      const key = commandCenterKeys.itemsOf(input.scope);
      // Only a read in flight needs waiting for: its cancellation puts back the state it found, over a write made meanwhile.
      if (queryClient.isFetching({ queryKey: key }) > 0) await queryClient.cancelQueries({ queryKey: key });
      const snapshot = queryClient.getQueryData<CommandCenterItem[]>(key);
      if (snapshot) queryClient.setQueryData(key, change(snapshot, input));
      return () => queryClient.setQueryData(key, snapshot);
    },
  };
}

const reorderWrite = shownAtOnce(commandCenterWrites.reorder, reordered);
const moveWrite = shownAtOnce(commandCenterWrites.move, moved);

/** The cached list of a scope as the change leaves it, when no read of it is under way. */
function changedAtOnce<TInput>(queryClient: QueryClient, scope: CommandCenterScope, change: ListChange<TInput>, input: TInput) {
  const key = commandCenterKeys.itemsOf(scope);
  if (queryClient.isFetching({ queryKey: key }) > 0) return null;
  const items = queryClient.getQueryData<CommandCenterItem[]>(key);
  return items ? change(items, input) : null;
}

export function useItemWrites() {
  const queryClient = useQueryClient();
  const [localItems, setLocalItems] = useState<{ scope: CommandCenterScope; items: CommandCenterItem[] } | null>(null);

  // The items this visit created (a capture, an undone deletion): their cards stay drawn wherever the list is scrolled.
  const [createdIds, setCreatedIds] = useState<ReadonlySet<number>>(() => new Set());
  const noteCreated = useCallback((created: CommandCenterItem | undefined) => {
    if (typeof created?.id === "number") setCreatedIds((ids) => new Set(ids).add(created.id));
  }, []);
  const removeWrite = useMemo(
    () => ({
      ...commandCenterWrites.remove,
      undo: (_result: void, item: CommandCenterItem) => ({
        message: "Task deleted.",
        revert: async () => noteCreated(await createCommandCenterItem(restoreBody(item))),
      }),
    }),
    [noteCreated],
  );

  const creation = useResourceWrite(commandCenterWrites.create, { onSuccess: noteCreated });
  const edit = useResourceWrite(commandCenterWrites.edit);
  const completion = useResourceWrite(commandCenterWrites.toggleCompletion);
  const seriesEdit = useResourceWrite(commandCenterWrites.editSeries);
  const removal = useResourceWrite(removeWrite);
  const reorderSection = useResourceWrite(reorderWrite);
  const moveItem = useResourceWrite(moveWrite);

  const saveWrites = [creation, edit, completion, seriesEdit, removal];
  const { clearError: clearCreation } = creation;
  const { clearError: clearEdit } = edit;
  const { clearError: clearCompletion } = completion;
  const { clearError: clearSeries } = seriesEdit;
  const { clearError: clearRemoval } = removal;
  const clearSaveError = useCallback(() => {
    for (const clear of [clearCreation, clearEdit, clearCompletion, clearSeries, clearRemoval]) clear();
  }, [clearCreation, clearEdit, clearCompletion, clearSeries, clearRemoval]);
  const saveError = creation.error ?? edit.error ?? completion.error ?? seriesEdit.error ?? removal.error;

  // Every callback below keeps its identity across renders, so unchanged cards are not drawn again.
  const { run: runCreate } = creation;
  const create = useCallback(
    async (body: CreateCommandCenterItemBody) => {
      clearSaveError();
      return (await runCreate(body)).ok;
    },
    [clearSaveError, runCreate],
  );

  const { run: runEdit } = edit;
  const saveEdit = useCallback(
    async (item: CommandCenterItem, draft: ItemDraft) => {
      clearSaveError();
      return (await runEdit({ itemId: item.id, body: editBody(item, draft) })).ok;
    },
    [clearSaveError, runEdit],
  );

  const { run: runSeries } = seriesEdit;
  const saveSeries = useCallback(
    async (series: CommandCenterItem, draft: ItemDraft) => {
      clearSaveError();
      return (await runSeries({ seriesId: series.id, body: editBody(series, draft) })).ok;
    },
    [clearSaveError, runSeries],
  );

  const { run: runCompletion } = completion;
  const toggleCompletion = useCallback(
    (item: CommandCenterItem) => {
      clearSaveError();
      void runCompletion(item);
    },
    [clearSaveError, runCompletion],
  );

  const { run: runRemoval } = removal;
  const remove = useCallback(
    (item: CommandCenterItem) => {
      clearSaveError();
      void runRemoval(item);
    },
    [clearSaveError, runRemoval],
  );

  /** Shows a dropped order before the cache has told its readers, for the render that ends the drag. */
  const showAtOnce = useCallback(
    <TInput>(scope: CommandCenterScope, change: ListChange<TInput>, input: TInput) => {
      const items = changedAtOnce(queryClient, scope, change, input);
      if (!items) return;
      setLocalItems({ scope, items });
      setTimeout(() => setLocalItems(null), 0);
    },
    [queryClient],
  );

  const { run: runReorder } = reorderSection;
  const reorder = useCallback(
    async (scope: CommandCenterScope, sectionId: string, itemIds: number[]) => {
      const order = { scope, sectionId, itemIds };
      showAtOnce(scope, reordered, order);
      return (await runReorder(order)).ok;
    },
    [showAtOnce, runReorder],
  );

  const { run: runMove } = moveItem;
  const move = useCallback(
    async (scope: CommandCenterScope, itemId: number, sectionId: string, position: number) => {
      const change = { scope, itemId, sectionId, position };
      showAtOnce(scope, moved, change);
      return (await runMove(change)).ok;
    },
    [showAtOnce, runMove],
  );

  const writing = [...saveWrites, moveItem].some((write) => write.isPending);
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
    writing,
  };
}
