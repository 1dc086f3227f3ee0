// Who punches and what they see: a worker is a member with a number inside
// the workspace; members see the projects of the businesses they may work in,
// administrators every business's.
import { HttpError } from "../../http.mjs";
import { liveBusinesses } from "../../shared/businesses.mjs";
import { resolveZone } from "../../shared/dates.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { PROJECTS } from "../../store/seed/projects.mjs";

export const NO_TIMEKEEPING_PROFILE = "Your account has no timekeeping profile in this workspace.";
export const BUSINESS_NOT_FOUND = "Business not found.";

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
