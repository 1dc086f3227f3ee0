// Which user and business the employees page shows when nothing, or something
// that no longer exists, was chosen.
import type { BusinessList } from "@/records/businesses";
import type { WorkspaceUser } from "@/records/workspaceUsers";

/** The chosen user, else the first member, else the first user; null for an empty list. */
export function selectedEmployee(users: readonly WorkspaceUser[], chosenId: string): WorkspaceUser | null {
  return users.find((user) => user.id === chosenId) ?? users.find((user) => user.role === "member") ?? users[0] ?? null;
}

/** The chosen business, else the list's primary, else its first business. */
export function businessInEffect(list: BusinessList | undefined, chosenId: number | null): number | null {
  if (chosenId !== null) return chosenId;
  if (!list) return null;
  return list.primary_business_id ?? list.businesses[0]?.id ?? null;
}
