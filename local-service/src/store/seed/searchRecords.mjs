// What global search finds besides businesses and contacts, per customer, until
// the command center and timeline resources answer search themselves.
export const SEARCH_RECORDS = "search-records";

const SEEDED = [
  {
    customer_id: 1,
    group: "command_center",
    id: 201,
    type: "command_center_item",
    title: "Order ridge caps for Martinez roof",
    business_id: "2",
    url: "/app/command-center",
  },
  {
    customer_id: 1,
    group: "timeline",
    id: 301,
    type: "timeline_event",
    title: "Roof inspection completed",
    subtitle: "Martinez residence",
    business_id: "2",
    url: "/app/timeline",
  },
  { customer_id: 1, group: "timeline", id: 302, type: "site_visit", title: "Kitchen walkthrough", url: "/app/timeline" },
  {
    customer_id: 2,
    group: "timeline",
    id: 311,
    type: "timeline_event",
    title: "Roof deck framed",
    subtitle: "Lakeside cabin",
    business_id: "6",
    url: "/app/timeline",
  },
];

export default {
  name: SEARCH_RECORDS,
  seed(store) {
    const table = store.table(SEARCH_RECORDS);
    for (const record of SEEDED) table.insert({ ...record });
  },
};
