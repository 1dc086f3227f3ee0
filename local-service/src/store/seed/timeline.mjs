// The completed history: seeded records write their own events when seeded;
// this module only grows the history for benchmarks.
import { recordHistory, TIMELINE_EVENTS } from "../../history.mjs";
import { BUSINESSES } from "./businesses.mjs";

export default {
  name: TIMELINE_EVENTS,
  seed() {},
  grow(store, context, { count, customerId }) {
    const customer = store.customers.get(customerId);
    const businesses = store.table(BUSINESSES).where((business) => business.customer_id === customerId && !business.is_personal);
    for (let index = 0; index < count; index += 1) {
      const record = businesses[index % businesses.length];
      recordHistory(
        { store, customer },
        { eventType: "update", objectType: "business", record, occurredAt: context.at(-index / 48) },
      );
    }
  },
};
