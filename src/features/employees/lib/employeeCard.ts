/**
 * What the employee card shows to the viewer: the owner changes everyone but
 * themselves and the owner's standing; another administrator reads every card,
 * renames members and only switches a member's right to start direct messages.
 */
import type { WorkspaceUser } from "@/records/workspaceUsers";

export type AccessButton = "hidden" | "enabled" | "disabled";

/** What the "Permissions" section holds for this viewer and user. */
export type PermissionsView =
  "owner-full-with-business-access" | "owner-full" | "module-access" | "direct-messages" | "owner-manages-admins";

export interface EmployeeCardView {
  editName: boolean;
  editRole: boolean;
  record: boolean;
  accessButton: AccessButton;
  deleteEmployee: boolean;
  authorizedProjects: boolean;
  permissions: PermissionsView;
}

export function employeeCardView(viewerIsOwner: boolean, user: WorkspaceUser, businessInEffect: number | null): EmployeeCardView {
  const member = user.role === "member";
  const protectedUser = user.is_owner || user.is_current_user;
  if (viewerIsOwner) {
    return {
      editName: true,
      editRole: !protectedUser,
      record: true,
      accessButton: protectedUser ? "disabled" : "enabled",
      deleteEmployee: !protectedUser,
      authorizedProjects: member,
      permissions: user.is_owner ? "owner-full-with-business-access" : "module-access",
    };
  }
  let permissions: PermissionsView = "owner-manages-admins";
  if (user.is_owner) permissions = "owner-full";
  else if (member && user.tenant_user_id !== null && businessInEffect !== null) permissions = "direct-messages";
  return {
    editName: member,
    editRole: false,
    record: member,
    accessButton: "hidden",
    deleteEmployee: false,
    authorizedProjects: member,
    permissions,
  };
}
