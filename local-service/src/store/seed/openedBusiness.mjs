// A business the demo customer opened days ago, with nothing booked in it yet:
// no shift, no invoice, no project. Nothing keeps it from being deleted, so
// `make run` can show a deletion beside the refusal of a business with open
// work. Seeded last, so no other seed module puts records in it.
import { recordHistory } from "../../history.mjs";
import { BUSINESSES, newBusiness } from "./businesses.mjs";

export const OPENED_BUSINESS_NAME = "Ridgeline Gutters";
const DEMO_CUSTOMER_ID = 1;

export default {
  name: "opened-business",
  seed(store, context) {
    const customer = store.customers.get(DEMO_CUSTOMER_ID);
    if (!customer) return;
    const business = store.table(BUSINESSES).insert(
      newBusiness({
        customer_id: customer.id,
        name: OPENED_BUSINESS_NAME,
        icon: "RG",
        color: "#4f6d3a",
        created_at: context.at(-6),
      }),
    );
    recordHistory(
      { store, customer },
      { eventType: "create", objectType: "business", record: business, occurredAt: business.created_at },
    );
  },
};
