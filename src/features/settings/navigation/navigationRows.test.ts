// @vitest-environment node
import { DEFAULT_NAVIGATION_PREFERENCES, NAV_ITEMS_BY_ID, type NavItemId } from "@/lib/navigation/navigationPreferences";
import { isNavItemLocked, isNavItemShown, listedNavItems, moveOnto, shiftInOrder } from "./navigationRows";

const member = { role: "member", is_owner: false };
const admin = { role: "admin", is_owner: false };
const order = DEFAULT_NAVIGATION_PREFERENCES.order;
const ids = (items: Array<{ id: string }>) => items.map((item) => item.id);

describe("navigation rows", () => {
  it("lists the stored order without Settings and without items the user may not open", () => {
    expect(listedNavItems(undefined, order)).toEqual([]);
    expect(ids(listedNavItems(admin, order))).toEqual(order.filter((id) => id !== "settings"));
    const memberIds = ids(listedNavItems(member, order));
    expect(memberIds).toEqual(["projects", "chat", "time-clock", "timesheets", "feedback"]);
    // A member granted leads sees it listed in its stored place.
    expect(
      ids(listedNavItems({ ...member, permissions: ["leads"] }, ["leads", ...order.filter((id) => id !== "leads")]))[0],
    ).toBe("leads");
  });

  it.each([
    [member, ["time-clock", "timesheets", "feedback", "projects", "chat"], []],
    [admin, ["time-clock", "timesheets", "employees", "feedback"], ["projects", "chat", "calendar"]],
  ] as const)("locks the items a %o cannot hide", (user, locked, free) => {
    for (const id of locked) {
      expect(isNavItemLocked(user, NAV_ITEMS_BY_ID[id])).toBe(true);
      expect(isNavItemShown(user, NAV_ITEMS_BY_ID[id], [id])).toBe(true);
    }
    for (const id of free) {
      expect(isNavItemLocked(user, NAV_ITEMS_BY_ID[id])).toBe(false);
      expect(isNavItemShown(user, NAV_ITEMS_BY_ID[id], [id])).toBe(false);
    }
  });

  it.each([
    ["Up on the first item", "a", -1, null],
    ["Down on the last item", "c", 1, null],
    ["Up in the middle", "b", -1, ["b", "a", "c"]],
    ["Down in the middle", "b", 1, ["a", "c", "b"]],
    ["an unknown item", "z", 1, null],
  ])("keyboard: %s", (_case, id, step, expected) => {
    expect(shiftInOrder(["a", "b", "c"] as unknown as NavItemId[], id as NavItemId, step as -1 | 1)).toEqual(expected);
  });

  it.each([
    ["down onto a later row", "a", "c", ["b", "c", "a"]],
    ["up onto an earlier row", "c", "a", ["c", "a", "b"]],
    ["onto itself", "b", "b", null],
    ["onto an unknown row", "b", "z", null],
  ])("drag: %s", (_case, dragged, target, expected) => {
    expect(moveOnto(["a", "b", "c"] as unknown as NavItemId[], dragged as NavItemId, target as NavItemId)).toEqual(expected);
  });
});
