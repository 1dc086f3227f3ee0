/**
 * The switches of the module access editor. An unsaved switch exists only once
 * the owner touched it; everything else reads from the stored state, and a
 * save lays the touched switches over the stored overrides.
 */
import type { PermissionAreaKey } from "@/lib/permissions";
import type { NewUserRole, PermissionOverrides, UserPermissions } from "@/records/workspaceUsers";

export function areaTicked(stored: UserPermissions, unsaved: PermissionOverrides, area: PermissionAreaKey): boolean {
  return unsaved[area] ?? stored.permissions.includes(area);
}

/** Downloads are allowed unless switched off; the box keeps its value while Documents is off. */
export function downloadTicked(stored: UserPermissions, unsaved: PermissionOverrides): boolean {
  return unsaved.documents_download ?? stored.overrides.documents_download ?? true;
}

export function downloadEditable(stored: UserPermissions, unsaved: PermissionOverrides): boolean {
  return areaTicked(stored, unsaved, "documents");
}

/** Administrators and foremen may start direct messages unless switched off. */
export function newDmTicked(stored: UserPermissions, unsaved: PermissionOverrides): boolean {
  return (
    unsaved.chat_initiate ?? stored.overrides.chat_initiate ?? (stored.role === "admin" || stored.overrides.foreman === true)
  );
}

/** The whole object a save sends: untouched switches keep their stored state. */
export function overridesToSave(stored: UserPermissions, unsaved: PermissionOverrides): PermissionOverrides {
  return { ...stored.overrides, ...unsaved };
}

/** The role the role dialog starts from. */
export function currentRole(stored: Pick<UserPermissions, "role" | "overrides">): NewUserRole {
  if (stored.role === "admin") return "admin";
  return stored.overrides.foreman === true ? "foreman" : "employee";
}
