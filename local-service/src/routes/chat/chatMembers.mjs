// Who is in a business's chat: its active members (the owner works in all of
// them). The chat routes, the notification feed and the push devices ask it.
import { HttpError } from "../../http.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { businessAccessOf } from "../../store/seed/workforce.mjs";

/** The business of the query if the user is a member of its chat; 404 otherwise, as for a missing one. */
export function requireBusiness(store, customer, user, businessId) {
  const business = store.table(BUSINESSES).get(businessId);
  if (!business || business.customer_id !== customer.id || business.deleted_at) throw new HttpError(404, "Business not found.");
  if (!activeMembers(store, customer, business.id).some((member) => member.id === user.id))
    throw new HttpError(404, "Business not found.");
  return business;
}

/** The active members who work in the business (the owner works in all of them). */
export function activeMembers(store, customer, businessId) {
  const live = store
    .table(BUSINESSES)
    .where((business) => business.customer_id === customer.id && !business.deleted_at)
    .map((business) => business.id);
  return store
    .usersOf(customer.id)
    .filter((user) => user.is_active !== false && user.tenant_user_id != null)
    .filter((user) => user.is_owner === true || businessAccessOf(store, user, live).business_ids.includes(businessId));
}
