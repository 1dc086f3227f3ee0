/**
 * The order after dropping `draggedId` onto `targetId`'s place: the dragged id
 * leaves its index and is inserted at the target's index counted after the
 * removal, so a card moved forward lands after its target, backward before it.
 */
export function moveWidget<Id extends string>(order: readonly Id[], draggedId: string, targetId: string): Id[] {
  const from = order.indexOf(draggedId as Id);
  const target = order.indexOf(targetId as Id);
  if (from < 0 || target < 0 || draggedId === targetId) return [...order];
  const next = order.filter((_, index) => index !== from);
  next.splice(target, 0, order[from]);
  return next;
}
