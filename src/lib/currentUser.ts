/**
 * The signed-in user's record. Every reader shares one cached copy under
 * ["current-user"] with `getCurrentUser` as its query function.
 */
import { apiRequest } from "./api";

export { APP_VERSION } from "./appVersion";

export const CURRENT_USER_QUERY_KEY = ["current-user"] as const;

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
}

export function getCurrentUser(): Promise<CurrentUser> {
  return apiRequest<CurrentUser>("/auth/me");
}
