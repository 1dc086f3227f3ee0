// What the finance routes share: the business named in the path, the edit
// right (the admin role alone; an owner whose role is member reads only), and
// the finance event each write adds to the business's history.
import { publicRecord } from "../../access.mjs";
import { HttpError } from "../../http.mjs";
import { FINANCE_EVENTS } from "../../store/seed/finance.mjs";
import { workedBusinessIds } from "../../shared/businesses.mjs";

const AREA_REFUSED = "Your Owner has not granted access to finance.";
export const EDIT_REFUSED = "Only an administrator can change estimates and billing.";
export const FINANCE_AREA = { role: "employee", area: "finance", refusal: AREA_REFUSED };
/** Writes: administrators with the finance area (financeWriteBusiness also refuses an owner whose role is member). */
export const FINANCE_WRITE = { role: "admin", area: "finance", refusal: { area: AREA_REFUSED, role: EDIT_REFUSED } };
export const BUSINESS_PATH = "/finance/businesses/:businessId";

/** The business id of the path; 404 for a business the user does not work in (another customer's, a deleted one). */
export function financeBusiness({ store, customer, user, params }) {
  const id = Number(params.businessId);
  if (!Number.isInteger(id) || !workedBusinessIds(store, customer, user).has(id)) throw new HttpError(404, "Business not found.");
  return id;
}

/** The business id of a write; 403 unless the user's role is admin. */
export function financeWriteBusiness(context) {
  const businessId = financeBusiness(context);
  if (context.user.role !== "admin") throw new HttpError(403, EDIT_REFUSED);
  return businessId;
}

/** A record of this business (by id of the path); 404 otherwise. */
export function findInBusiness(table, businessId, id, detail) {
  const record = table.get(id);
  if (!record || record.business_id !== businessId) throw new HttpError(404, detail);
  return record;
}

export function businessRecords(table, businessId) {
  return table.where((record) => record.business_id === businessId).map(financeRecord);
}

/** A record as answered: neither customer nor business is shown. */
export function financeRecord(record) {
  const { business_id: _business, ...rest } = publicRecord(record);
  return rest;
}

export function recordFinanceEvent({ store, customer, user }, businessId, kind, detail, links = {}) {
  return store.table(FINANCE_EVENTS).insert({
    customer_id: customer.id,
    business_id: businessId,
    kind,
    actor_id: user.id,
    estimate_id: links.estimate_id ?? null,
    invoice_id: links.invoice_id ?? null,
    detail,
    created_at: store.now().toISOString(),
  });
}
