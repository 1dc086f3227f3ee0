// Which sections of the settings page a user sees, beyond those shown to everyone.
import type { CurrentUser } from "@/lib/currentUser";

export interface SectionAccess {
  /** Business manager, active-workspace indicator and deleted businesses. */
  admin: boolean;
  /** Class codes, data export and account deletion. */
  owner: boolean;
}

/** Until the user is loaded (or when the read fails) every test is false. */
export function sectionAccess(user: Pick<CurrentUser, "role" | "is_owner"> | null | undefined): SectionAccess {
  return { admin: user?.role === "admin", owner: user?.is_owner === true };
}

/** The blocks other places link to, each with room above it for the shell's header. */
export const SETTINGS_ANCHORS = ["account", "businesses", "leave-a-review"] as const;

export const REVIEW_ANCHOR_HASH = "#leave-a-review";
