// Pay and workers' comp rates of the demo customer's businesses: an hourly base
// pay for most workers (a third of them raised twelve days ago, inside the
// seeded weeks), a few workers without any, a rate of a former employee (a
// number no user holds any more), premiums for most of Summit Roofing's class
// codes (5551 raised with the pay, 8810 without one) and a premium of a class
// code since removed. Amounts are decimal text, as the owner typed them.
import { CLASS_CODES, TIME_ENTRIES } from "./timekeeping.mjs";

export const RATES = "timekeeping-rates";

const DEMO_CUSTOMER_ID = 1;
const FORMER_EMPLOYEE_NUMBER = 990;
const PREMIUMS = { 5551: ["18.4725", "19.1"], 5645: ["9.815"], 5403: ["7.25"] };

/** Dollars from cents, written as people type them: "24", "24.5" or "24.75". */
function typed(cents) {
  const dollars = `${Math.floor(cents / 100)}.${String(cents % 100).padStart(2, "0")}`;
  return dollars.replace(/\.00$/, "").replace(/(\.\d)0$/, "$1");
}

export default {
  name: RATES,
  seed(store, context) {
    const table = store.table(RATES);
    const rate = (business_id, fields, effective_on) =>
      table.insert({
        customer_id: DEMO_CUSTOMER_ID,
        business_id,
        user_id: null,
        class_code_id: null,
        effective_on,
        created_at: context.at(-1),
        ...fields,
      });
    const since = context.date(-200);
    const raised = context.date(-12);

    // Each worker is paid in the business their shifts are in.
    const homes = new Map();
    for (const entry of store.table(TIME_ENTRIES).where((shift) => shift.customer_id === DEMO_CUSTOMER_ID))
      homes.set(entry.user_id, entry.business_id);
    const workers = store.usersOf(DEMO_CUSTOMER_ID).filter((user) => homes.has(user.tenant_user_id));
    workers.forEach((worker, index) => {
      if (index % 6 === 2) return; // no rate yet
      const cents = 2200 + ((index * 175) % 1900);
      const business = homes.get(worker.tenant_user_id);
      rate(business, { user_id: worker.tenant_user_id, amount: typed(cents) }, since);
      if (index % 3 === 0) rate(business, { user_id: worker.tenant_user_id, amount: typed(cents + 125) }, raised);
    });
    rate(2, { user_id: FORMER_EMPLOYEE_NUMBER, amount: "21.5" }, since);

    for (const code of store.table(CLASS_CODES).where((entry) => entry.business_id === 2)) {
      const [first, later] = PREMIUMS[code.code] ?? [];
      if (first) rate(2, { class_code_id: code.id, amount: first }, since);
      if (later) rate(2, { class_code_id: code.id, amount: later }, raised);
    }
    const removed = store
      .table(CLASS_CODES)
      .insert({ customer_id: DEMO_CUSTOMER_ID, business_id: 2, code: "5022", description: "Masonry", is_active: false });
    rate(2, { class_code_id: removed.id, amount: "12.6" }, since);
    store.table(CLASS_CODES).delete(removed.id);
  },
};
