/**
 * What a drop of a dragged card asks of the service, and the list as it looks
 * right after, before the service answers: a section reordered as a whole, or
 * an item moved to a place in another section.
 */
import { compareCommandCenterItems, type CommandCenterItem, type CommandCenterScope } from "@/records/commandCenter";

/** The card being dragged. */
export interface DraggedItem {
  sectionId: string;
  itemId: number;
}

/** Where a drop lands: a section, before one of its cards or (null) at its end. */
export interface DropTarget {
  sectionId: string;
  targetItemId: number | null;
}

export type DropDecision =
  | { kind: "none" }
  | { kind: "reorder"; sectionId: string; itemIds: number[] }
  | { kind: "move"; itemId: number; sectionId: string; position: number };

const NOTHING: DropDecision = { kind: "none" };

type Ordered = Pick<CommandCenterItem, "id" | "section" | "position">;

function sectionInOrder<T extends Ordered>(items: readonly T[], sectionId: string): T[] {
  return items.filter((item) => item.section === sectionId).sort(compareCommandCenterItems);
}

/** The request a drop of `dragged` onto `target` makes; a drop that changes nothing visible may still reorder. */
export function dropDecision(
  scope: CommandCenterScope,
  dragged: DraggedItem | null,
  target: DropTarget,
  items: readonly Ordered[],
): DropDecision {
  if (scope === "all" || !dragged) return NOTHING;
  const ids = sectionInOrder(items, target.sectionId).map((item) => item.id);
  const index = target.targetItemId === null ? ids.length : ids.indexOf(target.targetItemId);
  if (index < 0) return NOTHING;
  if (target.sectionId !== dragged.sectionId) {
    return { kind: "move", itemId: dragged.itemId, sectionId: target.sectionId, position: index };
  }
  if (target.targetItemId === dragged.itemId || !ids.includes(dragged.itemId)) return NOTHING;
  const rest = ids.filter((id) => id !== dragged.itemId);
  const at = target.targetItemId === null ? rest.length : rest.indexOf(target.targetItemId);
  rest.splice(at, 0, dragged.itemId);
  return { kind: "reorder", sectionId: target.sectionId, itemIds: rest };
}

/** The list with a section in the given order: each listed item of it takes its index as position. */
export function reorderLocally<T extends CommandCenterItem>(
  items: readonly T[],
  sectionId: string,
  itemIds: readonly number[],
): T[] {
  const index = new Map(itemIds.map((id, position) => [id, position]));
  return items
    .map((item) => (item.section === sectionId && index.has(item.id) ? { ...item, position: index.get(item.id)! } : item))
    .sort(compareCommandCenterItems);
}

/**
 * The list with one item moved into `sectionId` before the item at `position`
 * of the section's other items (clamped; their number appends it). Both
 * sections are numbered 0, 1, 2 … again.
 */
export function moveItemLocally<T extends CommandCenterItem>(
  items: readonly T[],
  itemId: number,
  sectionId: string,
  position: number,
): T[] {
  const moved = items.find((item) => item.id === itemId);
  if (!moved) return [...items];
  const others = sectionInOrder(items, sectionId).filter((item) => item.id !== itemId);
  const at = Math.min(Math.max(position, 0), others.length);
  others.splice(at, 0, moved);
  const changed = new Map<number, T>(others.map((item, index) => [item.id, { ...item, section: sectionId, position: index }]));
  if (moved.section !== sectionId) {
    // The cards left behind keep the order they stand in within the list.
    items
      .filter((item) => item.section === moved.section && item.id !== itemId)
      .forEach((item, index) => changed.set(item.id, { ...item, position: index }));
  }
  return items.map((item) => changed.get(item.id) ?? item).sort(compareCommandCenterItems);
}
