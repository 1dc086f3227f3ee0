// Global search across the customer's businesses, contacts, command center items
// and timeline events. Search belongs to the "intelligence" area.
import { scoped } from "../../access.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { SEARCH_RECORDS } from "../../store/seed/searchRecords.mjs";
import { contactsSeenBy } from "../../shared/contactAccess.mjs";

const PER_GROUP = 10;
const GROUPS = ["command_center", "timeline"];

function matches(record, needle) {
  return [record.title, record.subtitle].some((text) => typeof text === "string" && text.toLowerCase().includes(needle));
}

function result({ customer_id: _customer, group: _group, ...record }) {
  return record;
}

export const routes = [
  {
    method: "GET",
    path: "/search",
    role: "employee",
    area: "intelligence",
    refusal: "Your Owner has not granted access to search.",
    handler({ store, customer, user, query }) {
      const needle = (query.get("q") ?? "").trim().toLowerCase();
      const found = { businesses: [], contacts: [], command_center: [], timeline: [] };
      if (!needle) return found;
      found.businesses = scoped(store.table(BUSINESSES), customer)
        .filter((business) => !business.deleted_at && business.name.toLowerCase().includes(needle))
        .slice(0, PER_GROUP)
        .map((business) => ({
          id: business.id,
          type: "business",
          title: business.name,
          business_id: String(business.id),
          url: "/app/settings#businesses",
        }));
      found.contacts = contactsSeenBy(store, customer, user, needle)
        .filter((contact) => contact.archived_at === null)
        .slice(0, PER_GROUP)
        .map((contact) => ({
          id: contact.id,
          type: "contact",
          title: contact.name,
          ...(contact.company && contact.company !== contact.name ? { subtitle: contact.company } : {}),
          ...(contact.business_ids.length > 0 ? { business_id: String(contact.business_ids[0]) } : {}),
          url: "/app/contacts",
        }));
      const records = scoped(store.table(SEARCH_RECORDS), customer);
      for (const group of GROUPS) {
        found[group] = records
          .filter((record) => record.group === group && matches(record, needle))
          .slice(0, PER_GROUP)
          .map(result);
      }
      return found;
    },
  },
];
