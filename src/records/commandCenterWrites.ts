/**
 * The command center's writes. Every one of them refreshes the item and series
 * lists of every scope, and not the dashboard's copy (its key starts
 * "command-center"). A completion offers its undo here; the page adds what
 * only it knows: the delete's undo, which notes the restored record among the
 * cards it keeps drawn, and the order shown at once while a reorder or move is
 * under way.
 */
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
  type ItemEditBody,
  type UpdateRecurringSeriesBody,
} from "./commandCenter";
import { writeOptions } from "./resourceWrite";

export const ITEM_SAVE_FAILED_TEXT = "The item could not be saved. Reload and try again.";
export const SERIES_SAVE_FAILED_TEXT = "The recurring series could not be saved. Reload and try again.";

const EVERY_LIST = [commandCenterKeys.items, commandCenterKeys.series];

export interface SectionOrder {
  scope: CommandCenterScope;
  sectionId: string;
  itemIds: number[];
}

export interface ItemMove {
  scope: CommandCenterScope;
  itemId: number;
  sectionId: string;
  position: number;
}

export const commandCenterWrites = {
  create: writeOptions({
    write: (body: CreateCommandCenterItemBody) => createCommandCenterItem(body),
    failureText: ITEM_SAVE_FAILED_TEXT,
    refreshes: EVERY_LIST,
  }),
  edit: writeOptions({
    write: ({ itemId, body }: { itemId: number; body: ItemEditBody }) => updateCommandCenterItem(itemId, body),
    failureText: ITEM_SAVE_FAILED_TEXT,
    refreshes: EVERY_LIST,
  }),
  /** Completes an open item or opens a completed one; only a completion can be undone. */
  toggleCompletion: writeOptions({
    write: (item: CommandCenterItem) => updateCommandCenterItem(item.id, { is_completed: !item.is_completed }),
    failureText: ITEM_SAVE_FAILED_TEXT,
    refreshes: EVERY_LIST,
    undo: (_result, item) =>
      item.is_completed
        ? null
        : { message: "Task completed.", revert: () => updateCommandCenterItem(item.id, { is_completed: item.is_completed }) },
  }),
  editSeries: writeOptions({
    write: ({ seriesId, body }: { seriesId: number; body: UpdateRecurringSeriesBody }) => updateRecurringSeries(seriesId, body),
    failureText: SERIES_SAVE_FAILED_TEXT,
    refreshes: EVERY_LIST,
  }),
  remove: writeOptions({
    write: (item: CommandCenterItem) => deleteCommandCenterItem(item.id),
    failureText: ITEM_SAVE_FAILED_TEXT,
    refreshes: EVERY_LIST,
  }),
  reorder: writeOptions({
    write: ({ scope, sectionId, itemIds }: SectionOrder) => reorderCommandCenterSection(sectionId, itemIds, scope),
    failureText: ITEM_SAVE_FAILED_TEXT,
    refreshes: EVERY_LIST,
  }),
  move: writeOptions({
    write: ({ itemId, sectionId, position }: ItemMove) => moveCommandCenterItem(itemId, sectionId, position),
    failureText: ITEM_SAVE_FAILED_TEXT,
    refreshes: EVERY_LIST,
  }),
};
