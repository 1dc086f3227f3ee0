// What global search finds besides businesses, per customer, until the contacts,
// command center and timeline resources answer search themselves.
export const SEARCH_RECORDS = "search-records";

const SEEDED = [
  { customer_id: 1, group: "contacts", id: 101, type: "contact", title: "Rosa Martinez", subtitle: "Homeowner · 14 Pine Street", business_id: "2", url: "/app/contacts" },
  { customer_id: 1, group: "contacts", id: 102, type: "contact", title: "Ridgeview HOA", business_id: "3", url: "/app/contacts" },
  { customer_id: 1, group: "command_center", id: 201, type: "command_center_item", title: "Order ridge caps for Martinez roof", business_id: "2", url: "/app/command-center" },
  { customer_id: 1, group: "timeline", id: 301, type: "timeline_event", title: "Roof inspection completed", subtitle: "Martinez residence", business_id: "2", url: "/app/timeline" },
  { customer_id: 1, group: "timeline", id: 302, type: "site_visit", title: "Kitchen walkthrough", url: "/app/timeline" },
  { customer_id: 2, group: "contacts", id: 111, type: "contact", title: "Marina Roofing Supply", subtitle: "Supplier · Pier 4", business_id: "5", url: "/app/contacts" },
  { customer_id: 2, group: "timeline", id: 311, type: "timeline_event", title: "Roof deck framed", subtitle: "Lakeside cabin", business_id: "6", url: "/app/timeline" },
  { customer_id: 3, group: "contacts", id: 121, type: "contact", title: "Test Roofing Client", business_id: "9", url: "/app/contacts" },
];

export default {
  name: SEARCH_RECORDS,
  seed(store) {
    const table = store.table(SEARCH_RECORDS);
    for (const record of SEEDED) table.insert({ ...record });
  },
  grow(store, context, { count, customerId }) {
    const table = store.table(SEARCH_RECORDS);
    for (let index = 1; index <= count; index += 1) {
      table.insert({ customer_id: customerId, group: "contacts", type: "contact", title: `Benchmark Contact ${index}`, url: "/app/contacts" });
    }
  },
};
