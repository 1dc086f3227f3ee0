// Permission areas: which parts of the interface a signed-in user may open.
// The service enforces the same grants; these rules only shape the interface.
import { createElement, Fragment, type ReactNode } from "react";
import { useCurrentUser } from "./currentUser";

/** The fields of the current user that access decisions read. */
export interface PermissionSubject {
  is_owner?: boolean | null;
  role?: string | null;
  is_foreman?: boolean | null;
  permissions?: readonly string[] | null;
}

export type PermissionAreaKey =
  | "forms"
  | "finance"
  | "contacts"
  | "calendar"
  | "equipment"
  | "documents"
  | "leads"
  | "subcontractors"
  | "command_center"
  | "project_templates"
  | "intelligence"
  | "timeline";

/** Areas that are open to everyone without being grantable. */
export type OpenAreaKey = "projects" | "timekeeping" | "feedback";

export type AreaKey = PermissionAreaKey | OpenAreaKey;

/** The grantable areas, in the order the employees page offers them. */
export const PERMISSION_AREAS: ReadonlyArray<{ key: PermissionAreaKey; label: string }> = [
  { key: "forms", label: "Forms" },
  { key: "finance", label: "Finances" },
  { key: "contacts", label: "Customers / Contacts" },
  { key: "calendar", label: "Calendar" },
  { key: "equipment", label: "Equipment" },
  { key: "documents", label: "Documents" },
  { key: "leads", label: "Leads" },
  { key: "subcontractors", label: "Subcontractors" },
  { key: "command_center", label: "Command Center" },
  { key: "project_templates", label: "Project Templates" },
  { key: "intelligence", label: "Intelligence / Labor Accuracy / Search" },
  { key: "timeline", label: "Timeline" },
];

/** Navigation items every signed-in user sees, whatever the grants. */
export const ALWAYS_VISIBLE_NAV_IDS: readonly string[] = ["time-clock", "timesheets", "projects", "chat", "feedback"];

const MEMBER_DEFAULT_AREAS: readonly string[] = ["projects", "timekeeping"];

export function hasAreaAccess(user: PermissionSubject | null | undefined, area: string): boolean {
  if (!user) return false;
  if (area === "feedback") return true;
  if (user.is_owner === true) return true;
  // An explicit list (even an empty one) replaces the role's defaults, for admins too.
  if (Array.isArray(user.permissions)) return user.permissions.includes(area);
  if (user.role === "admin") return true;
  return MEMBER_DEFAULT_AREAS.includes(area);
}

export function roleLabel(user: PermissionSubject): "Owner" | "Admin" | "Foreman" | "Employee" {
  if (user.is_owner === true) return "Owner";
  if (user.role === "admin") return "Admin";
  if (user.is_foreman === true) return "Foreman";
  return "Employee";
}

export function isNavItemVisible(user: PermissionSubject | null | undefined, item: { id: string }): boolean {
  if (!user) return false;
  if (item.id === "settings" || ALWAYS_VISIBLE_NAV_IDS.includes(item.id)) return true;
  // Ownership alone does not open the administration pages.
  if (item.id === "employees" || item.id === "home") return user.role === "admin";
  const area = item.id === "estimate-accuracy" ? "intelligence" : item.id.replaceAll("-", "_");
  return hasAreaAccess(user, area);
}

const AREA_REFETCH_MS = 15_000;

/**
 * Keeps a user out of an area page. The current user is refetched every 15 s while
 * the guard is shown, so a withdrawn grant closes the page and a new one opens it.
 */
export function AreaGuard({ area, children }: { area: AreaKey; children?: ReactNode }) {
  const query = useCurrentUser({ refetchInterval: AREA_REFETCH_MS });
  if (query.isPending) return createElement("p", { className: "p-5 text-sm text-graphite" }, "Checking access…");
  if (hasAreaAccess(query.data, area)) return createElement(Fragment, null, children);
  return createElement("p", { role: "alert", className: "p-5" }, "Your Owner has not granted access to this area.");
}
