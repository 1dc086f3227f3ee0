/**
 * The workspace's users below /auth/users. A user has two identities: `id`, a
 * text that keys these paths (percent-encoded) and the employee pages, and
 * `tenant_user_id`, the number that time entries, chat and folder access use.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { PermissionAreaKey } from "@/lib/permissions";
import type { QueryReaderOptions } from "@/lib/queryReader";

export interface WorkspaceUser {
  id: string;
  tenant_user_id: number | null;
  email: string;
  full_name: string;
  role: "admin" | "member";
  is_owner: boolean;
  is_foreman: boolean;
  is_active: boolean;
  is_current_user: boolean;
}

export interface CreatedWorkspaceUser extends WorkspaceUser {
  /** Shown once to the owner, never stored. */
  temporary_password: string;
}

export type PermissionSwitchKey = PermissionAreaKey | "documents_download" | "chat_initiate" | "foreman";
export type PermissionOverrides = Partial<Record<PermissionSwitchKey, boolean>>;

export interface UserPermissions {
  role: "admin" | "member";
  is_owner: boolean;
  permissions: PermissionAreaKey[];
  overrides: PermissionOverrides;
}

export interface UserBusinessAccess {
  primary_business_id: number | null;
  business_ids: number[];
  needs_review: boolean;
}

export type NewUserRole = "admin" | "foreman" | "employee";

export interface NewWorkspaceUser {
  full_name: string;
  email: string;
  role: NewUserRole;
  primary_business_id: number;
  additional_business_ids: number[];
}

export const workspaceUserKeys = {
  all: ["customer-users"] as const,
  allPermissions: ["user-permissions"] as const,
  permissions: (userId: string) => ["user-permissions", userId] as const,
  businessAccess: (userId: string) => ["business-access", userId] as const,
};

const userPath = (userId: string, rest = "") => `/auth/users/${encodeURIComponent(userId)}${rest}`;
const send = (method: string, body?: unknown) => ({ method, ...(body === undefined ? {} : { body: JSON.stringify(body) }) });
const withoutPrimary = (primary: number, ids: number[]) => [...new Set(ids)].filter((id) => id !== primary);

export function listWorkspaceUsers(): Promise<WorkspaceUser[]> {
  return apiRequest<WorkspaceUser[]>("/auth/users");
}

/** Foreman is a member with the foreman flag; Employee is a member without the key at all. */
export function createWorkspaceUser(user: NewWorkspaceUser): Promise<CreatedWorkspaceUser> {
  const body = {
    full_name: user.full_name,
    email: user.email,
    role: user.role === "admin" ? "admin" : "member",
    ...(user.role === "foreman" ? { is_foreman: true } : {}),
    primary_business_id: user.primary_business_id,
    additional_business_ids: withoutPrimary(user.primary_business_id, user.additional_business_ids),
  };
  return apiRequest<CreatedWorkspaceUser>("/auth/users", send("POST", body));
}

export async function setUserActive(userId: string, isActive: boolean): Promise<void> {
  await apiRequest(userPath(userId, "/access"), send("PATCH", { is_active: isActive }));
}

export async function deleteWorkspaceUser(userId: string): Promise<void> {
  await apiRequest(userPath(userId), send("DELETE"));
}

export async function setUserRole(userId: string, role: NewUserRole): Promise<void> {
  await apiRequest(userPath(userId, "/role"), send("PATCH", { role }));
}

export async function setUserName(userId: string, fullName: string): Promise<void> {
  await apiRequest(userPath(userId, "/name"), send("PATCH", { full_name: fullName.trim() }));
}

export function getUserPermissions(userId: string): Promise<UserPermissions> {
  return apiRequest<UserPermissions>(userPath(userId, "/permissions"));
}

/** Sends the whole object: callers lay their changes over the stored overrides. */
export async function setUserPermissions(userId: string, overrides: PermissionOverrides): Promise<void> {
  await apiRequest(userPath(userId, "/permissions"), send("PUT", { overrides }));
}

export function getUserBusinessAccess(userId: string): Promise<UserBusinessAccess> {
  return apiRequest<UserBusinessAccess>(userPath(userId, "/business-access"));
}

export async function setUserBusinessAccess(
  userId: string,
  primaryBusinessId: number,
  additionalBusinessIds: number[],
): Promise<void> {
  const body = {
    primary_business_id: primaryBusinessId,
    additional_business_ids: withoutPrimary(primaryBusinessId, additionalBusinessIds),
  };
  await apiRequest(userPath(userId, "/business-access"), send("PUT", body));
}

export function workspaceUsersQueryOptions() {
  return queryOptions({ queryKey: workspaceUserKeys.all, queryFn: listWorkspaceUsers });
}

export function userPermissionsQueryOptions(userId: string) {
  return queryOptions({ queryKey: workspaceUserKeys.permissions(userId), queryFn: () => getUserPermissions(userId) });
}

export function businessAccessQueryOptions(userId: string) {
  return queryOptions({ queryKey: workspaceUserKeys.businessAccess(userId), queryFn: () => getUserBusinessAccess(userId) });
}

export function useWorkspaceUsers(options: QueryReaderOptions<WorkspaceUser[], typeof workspaceUserKeys.all> = {}) {
  return useQuery({ ...workspaceUsersQueryOptions(), ...options });
}

export function useUserPermissions(
  userId: string,
  options: QueryReaderOptions<UserPermissions, ReturnType<typeof workspaceUserKeys.permissions>> = {},
) {
  return useQuery({ ...userPermissionsQueryOptions(userId), ...options });
}

export function useUserBusinessAccess(
  userId: string,
  options: QueryReaderOptions<UserBusinessAccess, ReturnType<typeof workspaceUserKeys.businessAccess>> = {},
) {
  return useQuery({ ...businessAccessQueryOptions(userId), ...options });
}

export const workspaceUsersApi = {
  listWorkspaceUsers,
  createWorkspaceUser,
  setUserActive,
  deleteWorkspaceUser,
  setUserRole,
  setUserName,
  getUserPermissions,
  setUserPermissions,
  getUserBusinessAccess,
  setUserBusinessAccess,
};
