import { apiRequest } from "@/lib/api";

export interface ProfileChanges {
  full_name: string;
  /** A data URL chosen in the form, the stored value unchanged, or null to remove the photo. */
  profile_photo_url: string | null;
}

export function updateCurrentUser(changes: ProfileChanges): Promise<unknown> {
  return apiRequest("/auth/me", { method: "PATCH", body: JSON.stringify(changes) });
}
