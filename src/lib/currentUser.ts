/**
 * The signed-in user's record. Every reader shares one cached copy under
 * ["current-user"] with `getCurrentUser` as its query function: components
 * read it with `useCurrentUser`, other code with `currentUserQueryOptions`.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "./api";
import { takeEntryRead } from "./entryReads";
import { refetchUnlessFresh } from "./freshOnMount";
import type { QueryReaderOptions } from "./queryReader";

export { APP_VERSION } from "./appVersion";

/** Query keys of the current user. */
export const currentUserKeys = {
  all: ["current-user"] as const,
};

export const CURRENT_USER_QUERY_KEY = currentUserKeys.all;

export type UserRole = "admin" | "member";

export interface CurrentUser {
  id: number;
  email: string;
  full_name: string;
  role: UserRole;
  is_owner: boolean;
  is_foreman?: boolean;
  /** Granted permission areas plus flags such as "documents_download"; absent means role defaults. */
  permissions?: string[] | null;
  must_change_password: boolean;
  legal_acceptance_required: boolean;
  terms_version?: string;
  privacy_version?: string;
  eula_version?: string;
  profile_photo_url?: string | null;
  /** True for the service's operators, who belong to no customer; their home is the console. */
  is_operator?: boolean;
}

export function getCurrentUser(): Promise<CurrentUser> {
  return takeEntryRead<CurrentUser>("/auth/me") ?? apiRequest<CurrentUser>("/auth/me");
}

/**
 * The guard, the shell and the page each read the user as they mount, one just
 * after the other: a reader mounting within moments of an answer takes it. The
 * user's rights can change while a page is open, so the user is also read again
 * when the window is shown again.
 */
export function currentUserQueryOptions() {
  return queryOptions({
    queryKey: currentUserKeys.all,
    queryFn: getCurrentUser,
    refetchOnMount: refetchUnlessFresh,
    refetchOnWindowFocus: refetchUnlessFresh,
  });
}

/** Reads the shared current-user record; `options` tunes this reader only (interval, enabled…). */
export function useCurrentUser(options: QueryReaderOptions<CurrentUser, typeof currentUserKeys.all> = {}) {
  return useQuery({ ...currentUserQueryOptions(), ...options });
}
