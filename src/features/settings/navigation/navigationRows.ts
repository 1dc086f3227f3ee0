// The rows of the navigation editor and the order changes it makes; pure rules.
import { ALWAYS_VISIBLE_NAV_IDS, isNavItemVisible, type PermissionSubject } from "@/lib/permissions";
import { NAV_ITEMS_BY_ID, SETTINGS_NAV_ID, type NavItem, type NavItemId } from "@/lib/navigation/navigationPreferences";

/** The stored order without Settings, each item only when the user may open it; nothing until the user is known. */
export function listedNavItems(user: PermissionSubject | null | undefined, order: readonly NavItemId[]): NavItem[] {
  if (!user) return [];
  return order
    .filter((id) => id !== SETTINGS_NAV_ID)
    .map((id) => NAV_ITEMS_BY_ID[id])
    .filter((item): item is NavItem => Boolean(item) && isNavItemVisible(user, item));
}

/** An item the user cannot hide: always shown for everyone, or one of an employee's everyday pages. */
export function isNavItemLocked(user: PermissionSubject | null | undefined, item: NavItem): boolean {
  return item.alwaysVisible === true || (user?.role === "member" && ALWAYS_VISIBLE_NAV_IDS.includes(item.id));
}

export function isNavItemShown(
  user: PermissionSubject | null | undefined,
  item: NavItem,
  hiddenIds: readonly NavItemId[],
): boolean {
  return isNavItemLocked(user, item) || !hiddenIds.includes(item.id);
}

/** The hidden list after switching one item on or off. */
export function withVisibility(hiddenIds: readonly NavItemId[], id: NavItemId, visible: boolean): NavItemId[] {
  return visible ? hiddenIds.filter((hidden) => hidden !== id) : [...hiddenIds, id];
}

/** The order with `id` one place earlier (-1) or later (+1); null at either end or for an unknown id. */
export function shiftInOrder(order: readonly NavItemId[], id: NavItemId, step: -1 | 1): NavItemId[] | null {
  const from = order.indexOf(id);
  const to = from + step;
  if (from < 0 || to < 0 || to >= order.length) return null;
  const next = [...order];
  [next[from], next[to]] = [next[to], next[from]];
  return next;
}

/** The order with `dragged` taken out and put in at `target`'s place; null when nothing moves. */
export function moveOnto(order: readonly NavItemId[], dragged: NavItemId, target: NavItemId): NavItemId[] | null {
  const from = order.indexOf(dragged);
  const to = order.indexOf(target);
  if (from < 0 || to < 0 || from === to) return null;
  const next = order.filter((id) => id !== dragged);
  next.splice(to, 0, dragged);
  return next;
}
