// Global search across the user's businesses, contacts, command center items and
// timeline events. Search belongs to the "intelligence" area.
import { withUser } from "../auth.mjs";
import { hasAreaAccess } from "../permissions.mjs";
import { sendJson } from "../http.mjs";

const RECORDS = "search-records";
const PER_GROUP = 10;

function seedRecords() {
  return {
    contacts: [
      { id: 101, type: "contact", title: "Rosa Martinez", subtitle: "Homeowner · 14 Pine Street", business_id: "2", url: "/app/contacts" },
      { id: 102, type: "contact", title: "Ridgeview HOA", business_id: "3", url: "/app/contacts" },
    ],
    command_center: [
      { id: 201, type: "command_center_item", title: "Order ridge caps for Martinez roof", business_id: "2", url: "/app/command-center" },
    ],
    timeline: [
      { id: 301, type: "timeline_event", title: "Roof inspection completed", subtitle: "Martinez residence", business_id: "2", url: "/app/timeline" },
      { id: 302, type: "site_visit", title: "Kitchen walkthrough", url: "/app/timeline" },
    ],
  };
}

function matches(record, needle) {
  return [record.title, record.subtitle].some((text) => typeof text === "string" && text.toLowerCase().includes(needle));
}

export function register(router, store) {
  router.add(
    "GET",
    "/search",
    withUser(store, ({ res, query, user }) => {
      if (!hasAreaAccess(user, "intelligence")) {
        return sendJson(res, 403, { detail: "Your Owner has not granted access to search." });
      }
      const needle = (query.get("q") ?? "").trim().toLowerCase();
      const empty = { businesses: [], contacts: [], command_center: [], timeline: [] };
      if (!needle) return sendJson(res, 200, empty);
      const records = store.collection(RECORDS, seedRecords);
      const businesses = store.workspace.businesses
        .filter((business) => business.name.toLowerCase().includes(needle))
        .map((business) => ({
          id: business.id,
          type: "business",
          title: business.name,
          business_id: String(business.id),
          url: "/app/settings#businesses",
        }));
      const pick = (list) => list.filter((record) => matches(record, needle)).slice(0, PER_GROUP);
      sendJson(res, 200, {
        businesses: businesses.slice(0, PER_GROUP),
        contacts: pick(records.contacts),
        command_center: pick(records.command_center),
        timeline: pick(records.timeline),
      });
    }),
  );
}
