// Which navigation items a user sees in the sidebar and in the account menu.
import { ALWAYS_VISIBLE_NAV_IDS, isNavItemVisible, type PermissionSubject } from "../permissions";
import { navSectionOf, type MenuSections } from "./navigationLayout";
import {
  NAV_ITEMS_BY_ID,
  NAV_SECTIONS,
  SECONDARY_NAV_IDS,
  SETTINGS_NAV_ID,
  visibleNavItems,
  type NavItem,
  type NavItemId,
  type NavSection,
} from "./navigationPreferences";

export interface FormsAvailability {
  employee: boolean;
  allowed: boolean;
  assignmentCount: number;
}

export function sidebarNavItems(
  user: PermissionSubject | null | undefined,
  order: readonly NavItemId[],
  hiddenIds: readonly NavItemId[],
  forms: FormsAvailability,
): NavItem[] {
  const kept = visibleNavItems(order, hiddenIds).filter(
    (item) =>
      !SECONDARY_NAV_IDS.includes(item.id) &&
      item.id !== SETTINGS_NAV_ID &&
      isNavItemVisible(user, item) &&
      (item.id !== "forms" || !forms.employee || forms.assignmentCount > 0),
  );
  if (user?.role !== "member") return kept;
  // Employees always keep their everyday pages, even when hidden in the preferences.
  const keptIds = new Set(kept.map((item) => item.id));
  return order
    .filter(
      (id) =>
        ALWAYS_VISIBLE_NAV_IDS.includes(id) || (id === "forms" && forms.allowed && forms.assignmentCount > 0) || keptIds.has(id),
    )
    .map((id) => NAV_ITEMS_BY_ID[id]);
}

export function groupNavItemsBySection(
  items: readonly NavItem[],
  sections: MenuSections,
): Array<{ section: NavSection; items: NavItem[] }> {
  return NAV_SECTIONS.map((section) => ({
    section,
    items: items.filter((item) => navSectionOf(item.id, sections) === section.id),
  })).filter((group) => group.items.length > 0);
}

const SECONDARY_RANK: readonly NavItemId[] = ["timeline", "project-templates", "intelligence"];

export function accountMenuNavItems(
  user: PermissionSubject | null | undefined,
  order: readonly NavItemId[],
  hiddenIds: readonly NavItemId[],
): NavItem[] {
  return order
    .filter((id) => SECONDARY_NAV_IDS.includes(id) && !hiddenIds.includes(id))
    .map((id) => NAV_ITEMS_BY_ID[id])
    .filter((item) => isNavItemVisible(user, item))
    .sort((a, b) => SECONDARY_RANK.indexOf(a.id) - SECONDARY_RANK.indexOf(b.id));
}

/** The registry item that names the page at `pathname`, in registry order. */
export function navItemForPath(items: readonly NavItem[], pathname: string): NavItem | undefined {
  return items.find((item) => (item.to === "/app" ? pathname === "/app" : pathname.startsWith(item.to)));
}
