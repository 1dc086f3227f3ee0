// Which of the customer's businesses a user works in, as several features ask
// it, and a business's today.
import { scoped } from "../access.mjs";
import { BUSINESSES } from "../store/seed/businesses.mjs";
import { businessAccessOf } from "../store/seed/workforce.mjs";
import { dateInZone, resolveZone } from "./dates.mjs";

/** The customer's businesses that are not deleted. */
export const liveBusinesses = (store, customer) =>
  scoped(store.table(BUSINESSES), customer).filter((business) => !business.deleted_at);

/** What a user works in: administrators every live business, members their own (and the personal entry). */
export function businessesOf(store, customer, user) {
  const all = liveBusinesses(store, customer);
  if (user.role === "admin" || user.is_owner) return all;
  const shared = all.filter((business) => !business.is_personal).map((business) => business.id);
  const own = businessAccessOf(store, user, shared).business_ids;
  return all.filter((business) => business.is_personal || own.includes(business.id));
}

/** The ids of the businesses the user works in (equipment, the calendar's maintenance). */
export function workedBusinessIds(store, customer, user) {
  return new Set(businessesOf(store, customer, user).map((business) => business.id));
}

/** Ids of the businesses whose projects the user may punch on (timekeeping, the dashboard's crew list). */
export function workBusinessIds(store, customer, user) {
  const live = liveBusinesses(store, customer);
  if (user.role === "admin") return new Set(live.map((business) => business.id));
  const access = businessAccessOf(
    store,
    user,
    live.filter((business) => !business.is_personal).map((business) => business.id),
  );
  return new Set(access.business_ids);
}

/** Today's year-month-day in a business's zone (UTC when it names none the platform knows) on the service clock. */
export function businessToday(store, businessId) {
  return dateInZone(store.now(), resolveZone(store.table(BUSINESSES).get(businessId)?.timezone, "UTC"));
}
