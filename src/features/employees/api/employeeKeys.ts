/**
 * The query keys the employees page refreshes after its writes, from the
 * modules that own them.
 */
import { businessKeys } from "@/records/businesses";
import { chatPeopleKeys } from "@/records/chatPeople";
import { timekeepingKeys } from "@/records/timekeeping";
import { workspaceUserKeys } from "@/records/workspaceUsers";
import { currentUserKeys } from "@/lib/currentUser";
import { employeeProjectKeys } from "./employeeProjects";

// The forms navigation reads this under the signed-in user's e-mail; a write refreshes every e-mail's entry.
const FORM_AVAILABILITY = ["form-availability"] as const;

export const afterNameChange = () => [workspaceUserKeys.all, currentUserKeys.all, timekeepingKeys.all, chatPeopleKeys.all];

export const afterRoleChange = (userId: string) => [
  workspaceUserKeys.all,
  workspaceUserKeys.permissions(userId),
  chatPeopleKeys.all,
  currentUserKeys.all,
];

export const afterPermissionsChange = (userId: string) => [
  workspaceUserKeys.permissions(userId),
  currentUserKeys.all,
  workspaceUserKeys.all,
  chatPeopleKeys.all,
  FORM_AVAILABILITY,
];

export const afterBusinessAccessChange = (userId: string) => [
  workspaceUserKeys.businessAccess(userId),
  businessKeys.all,
  employeeProjectKeys.ofUser(userId),
];

export const afterDirectMessageChange = () => [chatPeopleKeys.all, currentUserKeys.all, workspaceUserKeys.allPermissions];
