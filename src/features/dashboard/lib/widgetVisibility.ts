// Which widgets a user sees: the layout's order without the switched-off ones,
// those whose navigation item is hidden, and those the user may not open.
import { hasAreaAccess, type PermissionSubject } from "@/lib/permissions";
import type { DashboardLayout } from "./dashboardLayout";
import { DASHBOARD_WIDGETS_BY_ID, type DashboardWidgetId } from "./dashboardWidgets";

/** Until the user has loaded, the widgets that depend on grants stay out. */
export function isWidgetAllowed(id: DashboardWidgetId, user: PermissionSubject | null | undefined): boolean {
  switch (id) {
    case "submitted-reports":
      return hasAreaAccess(user, "forms");
    case "lead-follow-ups":
      return hasAreaAccess(user, "leads");
    case "employees-clocked-in":
      return user?.role === "admin" && hasAreaAccess(user, "timekeeping");
    default:
      return true;
  }
}

export function isModuleHidden(id: DashboardWidgetId, navigationHiddenIds: readonly string[]): boolean {
  return navigationHiddenIds.includes(DASHBOARD_WIDGETS_BY_ID[id].moduleId);
}

export function visibleWidgetIds(
  layout: DashboardLayout,
  user: PermissionSubject | null | undefined,
  navigationHiddenIds: readonly string[],
): DashboardWidgetId[] {
  return layout.order.filter(
    (id) => !isModuleHidden(id, navigationHiddenIds) && !layout.hiddenIds.includes(id) && isWidgetAllowed(id, user),
  );
}
