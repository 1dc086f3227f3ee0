// The add form's request and the check that the service can give a new user business access.
import type { BusinessList } from "@/records/businesses";
import type { NewUserRole, NewWorkspaceUser } from "@/records/workspaceUsers";
import { additionalBusinesses } from "./businessChoice";

export const SERVICE_OUTDATED_MESSAGE =
  "Employee creation is unavailable until the business-access service is updated. Contact support before creating a user.";

/** The Role field's values: Employee is a plain member. */
export type RoleFieldValue = "admin" | "foreman" | "member";

export interface NewEmployeeFields {
  name: string;
  email: string;
  role: string;
}

/** An older service answers the business list without `primary_business_id` at all; null is fine. */
export function serviceGivesBusinessAccess(list: BusinessList | undefined): boolean {
  return list === undefined || Object.prototype.hasOwnProperty.call(list, "primary_business_id");
}

const ROLES: Record<RoleFieldValue, NewUserRole> = { admin: "admin", foreman: "foreman", member: "employee" };

export function newEmployeeRequest(fields: NewEmployeeFields, primary: number, ticked: readonly number[]): NewWorkspaceUser {
  return {
    full_name: fields.name.trim(),
    email: fields.email.trim(),
    role: ROLES[fields.role as RoleFieldValue] ?? "employee",
    primary_business_id: primary,
    additional_business_ids: additionalBusinesses(ticked, primary),
  };
}
