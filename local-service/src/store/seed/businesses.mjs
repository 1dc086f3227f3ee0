// Each customer's personal entry and businesses, in different time zones; each
// member starts in the customer's first business.
import { recordHistory } from "../../history.mjs";

export const BUSINESSES = "businesses";
const WEEKDAYS = [1, 2, 3, 4, 5];

/** A business with the service's defaults for the fields not given. */
export function newBusiness(fields) {
  return {
    icon: "",
    color: "#28534f",
    logo_url: null,
    timezone: "America/Denver",
    work_days: WEEKDAYS,
    hours_per_workday: 8,
    workers_comp_tracking_enabled: false,
    is_personal: false,
    apple_calendar_id: null,
    apple_calendar_name: null,
    lead_calendar_sync_state: null,
    deleted_at: null,
    ...fields,
  };
}

// Per customer: [id, fields]; the first is the personal entry.
/** @type {Record<number, [id: number, fields: { name: string, is_personal?: boolean, [field: string]: unknown }][]>} */
const SEEDED = {
  1: [
    [1, { name: "Personal", icon: "P", is_personal: true }],
    [2, { name: "Summit Roofing Co.", icon: "SR", color: "#2f6f9f", workers_comp_tracking_enabled: true }],
    [
      3,
      {
        name: "Canyon Remodeling",
        icon: "CR",
        color: "#b5652b",
        timezone: "America/Phoenix",
        work_days: [1, 2, 3, 4, 5, 6],
        hours_per_workday: 9,
      },
    ],
  ],
  2: [
    [4, { name: "Personal", icon: "P", is_personal: true, timezone: "America/New_York" }],
    [
      5,
      {
        name: "Harborline Marine Works",
        icon: "HM",
        color: "#1f5f8b",
        timezone: "America/New_York",
        workers_comp_tracking_enabled: true,
      },
    ],
    [6, { name: "Lakeside Framing", icon: "LF", color: "#6b8e23", timezone: "America/Chicago" }],
    [
      7,
      {
        name: "Pacific Decks",
        icon: "PD",
        color: "#8b4513",
        timezone: "America/Los_Angeles",
        hours_per_workday: 10,
        work_days: [1, 2, 3, 4],
      },
    ],
  ],
  3: [
    [8, { name: "Personal", icon: "P", is_personal: true, timezone: "America/Los_Angeles" }],
    [9, { name: "Local Test Plumbing", icon: "LP", color: "#5a4fcf", timezone: "America/Los_Angeles" }],
    [10, { name: "Anchorage Test Electric", icon: "AE", color: "#c0392b", timezone: "America/Anchorage" }],
  ],
};

export default {
  name: BUSINESSES,
  seed(store, context) {
    const table = store.table(BUSINESSES);
    for (const [customerId, entries] of Object.entries(SEEDED)) {
      const customer = store.customers.get(Number(customerId));
      entries.forEach(([id, fields], index) => {
        const business = table.insert(
          newBusiness({ id, customer_id: customer.id, created_at: context.at(-200 + index * 20), ...fields }),
        );
        if (!business.is_personal) {
          recordHistory(
            { store, customer },
            { eventType: "create", objectType: "business", record: business, occurredAt: business.created_at },
          );
        }
      });
      const first = entries.find(([, fields]) => !fields.is_personal)[0];
      for (const user of store.usersOf(customer.id))
        Object.assign(user, { active_business_id: first, primary_business_id: first });
    }
  },
  grow(store, context, { count, customerId }) {
    const table = store.table(BUSINESSES);
    for (let index = 1; index <= count; index += 1) {
      table.insert(
        newBusiness({
          customer_id: customerId,
          name: `Benchmark Business ${index}`,
          icon: "BB",
          created_at: context.at(-index / 24),
        }),
      );
    }
  },
};
