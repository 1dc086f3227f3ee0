/**
 * The user's personal workspace: its record (name and colour) and the hook
 * every page reads it with.
 *
 * The query key holds the bearer token, so a new sign-in in the same page
 * never shows the previous user's record.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import { useAuthStore } from "@/lib/tokenStore";

export interface PersonalWorkspace {
  /** At most 80 characters. */
  name: string;
  /** "#" and six hex digits. */
  color: string;
}

/** Stands in whenever the record has not been received. */
export const DEFAULT_PERSONAL_WORKSPACE: PersonalWorkspace = { name: "Personal", color: "#28534f" };

export const PERSONAL_WORKSPACE_NAME_MAX = 80;

export const personalWorkspaceKeys = {
  all: ["personal-workspace"] as const,
  ofToken: (token: string | null) => [...personalWorkspaceKeys.all, token] as const,
};

export function getPersonalWorkspace(): Promise<PersonalWorkspace> {
  return apiRequest<PersonalWorkspace>("/personal-workspace");
}

export function updatePersonalWorkspace(values: PersonalWorkspace): Promise<PersonalWorkspace> {
  return apiRequest<PersonalWorkspace>("/personal-workspace", { method: "PATCH", body: JSON.stringify(values) });
}

export function personalWorkspaceQueryOptions(token: string | null) {
  return queryOptions({ queryKey: personalWorkspaceKeys.ofToken(token), queryFn: getPersonalWorkspace, enabled: Boolean(token) });
}

/** The signed-in user's record, or the stand-in until it arrives; `queryKey` is where a save puts the answer. */
export function usePersonalWorkspace() {
  const token = useAuthStore((state) => state.token);
  const options = personalWorkspaceQueryOptions(token);
  const query = useQuery(options);
  return { ...query, workspace: query.data ?? DEFAULT_PERSONAL_WORKSPACE, queryKey: options.queryKey };
}
