/** Which view the timesheets page shows, which business is in use and which zone its weeks run in. */
import type { BusinessList } from "@/records/businesses";
import { detectTimeZone } from "@/lib/businessTimezone";
import type { WorkspaceUser } from "@/records/workspaceUsers";
import type { TimeEntry } from "@/records/timekeeping";

export type TimesheetView = "master" | "daily" | "mine";

export interface ViewSubject {
  role: string;
  is_owner: boolean;
}

/** Administrators may open Daily; the owner starts on (and may go back to) Master; everyone else sees their own week. */
export function shownView(user: ViewSubject, chosen: TimesheetView | null): TimesheetView {
  if (user.role === "admin" && chosen === "daily") return "daily";
  if (user.is_owner && chosen !== "mine") return "master";
  return "mine";
}

/** The switch's buttons: none for non-administrators, Master only for the owner. */
export function viewChoices(user: ViewSubject): Array<{ view: TimesheetView; label: string }> {
  if (user.role !== "admin") return [];
  const choices: Array<{ view: TimesheetView; label: string }> = [
    { view: "daily", label: "Daily Timesheets" },
    { view: "mine", label: "My Timesheet" },
  ];
  return user.is_owner ? [{ view: "master", label: "Master Timesheet" }, ...choices] : choices;
}

export function businessInUse(list: BusinessList | undefined, chosen: number | null): number | null {
  return chosen ?? list?.active_business_id ?? list?.primary_business_id ?? list?.businesses[0]?.id ?? null;
}

/** The business's zone, else the zone of the user's first entry, else the device's. */
export function timesheetZone(
  list: BusinessList | undefined,
  businessId: number | null,
  ownEntries: TimeEntry[] | undefined,
): string {
  const business = list?.businesses.find((entry) => entry.id === businessId);
  return business?.timezone || ownEntries?.[0]?.timezone || detectTimeZone();
}

/** The chosen user, else the first member, else the first user. */
export function selectedUser(users: WorkspaceUser[], chosenId: string): WorkspaceUser | undefined {
  return users.find((user) => user.id === chosenId) ?? users.find((user) => user.role === "member") ?? users[0];
}
