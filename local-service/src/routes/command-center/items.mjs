// The command-center item list of one scope: every workspace the member sees
// (all_businesses=true), the member's personal workspace (personal=true) or
// one business (business_id). Items the service keeps for lead follow-ups
// carry the source type "lead" and the lead's id.
import { HttpError } from "../../http.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { COMMAND_CENTER_ITEMS } from "../../store/seed/commandCenter.mjs";
import { t } from "../../validation.mjs";

const AREA = { area: "command_center", refusal: "Your Owner has not granted access to the command center." };
const SCOPE = { all_businesses: t.boolean(), personal: t.boolean(), business_id: t.integer({ min: 1 }) };

function liveBusinessIds(store, customer) {
  return new Set(
    store
      .table(BUSINESSES)
      .where((business) => business.customer_id === customer.id && !business.is_personal && !business.deleted_at)
      .map((business) => business.id),
  );
}

/** Section, then position, then id: the order the page shows. */
function inOrder(a, b) {
  return a.section.localeCompare(b.section) || a.position - b.position || a.id - b.id;
}

function publicItem({ customer_id: _customer, owner_user_id: _owner, ...item }) {
  return item;
}

export const routes = [
  {
    method: "GET",
    path: "/command-center/items",
    ...AREA,
    query: SCOPE,
    handler({ store, customer, user, queryInput }) {
      const businesses = liveBusinessIds(store, customer);
      const personal = (item) => item.business_id === null && item.owner_user_id === user.id;
      let belongs;
      if (queryInput.all_businesses) belongs = (item) => personal(item) || businesses.has(item.business_id);
      else if (queryInput.personal) belongs = personal;
      else if (queryInput.business_id !== undefined) {
        if (!businesses.has(queryInput.business_id)) throw new HttpError(404, "Business not found.");
        belongs = (item) => item.business_id === queryInput.business_id;
      } else throw new HttpError(422, "Choose a scope: all_businesses, personal or business_id.");
      return store
        .table(COMMAND_CENTER_ITEMS)
        .where((item) => item.customer_id === customer.id && belongs(item))
        .sort(inOrder)
        .map(publicItem);
    },
  },
];
