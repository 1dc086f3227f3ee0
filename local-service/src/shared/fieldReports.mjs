// What the field-form routes and the dashboard's review list share: the forms
// area, who manages every report of a business, and a report as answered.
import { standingOf } from "../access.mjs";

export const FORMS_AREA = { role: "employee", area: "forms" };

/** True for owners and administrators, who see every report of the business. */
export const isManager = (user) => ["owner", "admin"].includes(standingOf(user));

export function publicReport({ customer_id: _customer, schedule_id: _schedule, ...report }) {
  return structuredClone(report);
}
