// Who punches and what they see: a worker is a member with a number inside
// the workspace; members see the projects of the businesses they may work in,
// administrators every business's.
import { HttpError } from "../../http.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { PROJECTS } from "../../store/seed/projects.mjs";
import { businessAccessOf } from "../../store/seed/workforce.mjs";
import { resolveZone } from "../../shared/dates.mjs";

export const NO_TIMEKEEPING_PROFILE = "Your account has no timekeeping profile in this workspace.";
export const BUSINESS_NOT_FOUND = "Business not found.";

export const liveBusinesses = (store, customer) =>
  store.table(BUSINESSES).where((business) => business.customer_id === customer.id && !business.deleted_at);

/** The signed-in user's number inside the workspace; 403 for a user without one. */
export function requireWorker(user) {
  if (user.tenant_user_id == null) throw new HttpError(403, NO_TIMEKEEPING_PROFILE);
  return user.tenant_user_id;
}

/** The customer's live business with this id; 404 otherwise (also another customer's). */
export function findBusiness(store, customer, id) {
  const business = store.table(BUSINESSES).get(id);
  if (!business || business.customer_id !== customer.id || business.deleted_at) throw new HttpError(404, BUSINESS_NOT_FOUND);
  return business;
}

/** Ids of the businesses whose projects the user may punch on. */
export function workBusinessIds(store, customer, user) {
  const live = liveBusinesses(store, customer);
  if (user.role === "admin") return new Set(live.map((business) => business.id));
  const access = businessAccessOf(store, user, live.filter((business) => !business.is_personal).map((business) => business.id));
  return new Set(access.business_ids);
}

/** The customer's projects in the given businesses. */
export function projectsIn(store, businessIds) {
  return store.table(PROJECTS).where((project) => businessIds.has(project.business_id));
}

/** Per business id: its zone (resolved) and whether it tracks class codes, for answering entries. */
export function businessFacts(store, customer) {
  return new Map(
    liveBusinesses(store, customer).map((business) => [
      business.id,
      { timezone: resolveZone(business.timezone), tracking: business.workers_comp_tracking_enabled === true },
    ]),
  );
}
