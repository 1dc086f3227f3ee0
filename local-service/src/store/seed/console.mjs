// The operator console's seed: recent sign-ins and terms acceptances of the
// customers' members (the list's activity and terms columns) and earlier
// entries of the access audit trail. Owners' account deletion requests, which
// the operators decide, start empty.
import { OPERATOR_EMAIL } from "./customers.mjs";

export const CONSOLE_AUDIT = "console-audit";
export const ACCOUNT_DELETION_REQUESTS = "account-deletion-requests";
/** A deletion request waiting for an operator's decision. */
export const PENDING = "pending";

export default {
  name: "console",
  seed(store, context) {
    const customers = store.customers.all();
    customers.forEach((customer, index) => {
      store.usersOf(customer.id).forEach((user, position) => {
        if (user.is_active === false) return;
        user.terms_accepted_at ??= context.at(-60 + index, position);
        user.last_sign_in_at ??= context.at(-(index + position), -2);
      });
    });
    const operator = store.findUserByEmail(OPERATOR_EMAIL);
    const [first, second] = customers;
    if (!operator || !first) return;
    const entry = (customer, action, days, outcome, detail = null) =>
      store.table(CONSOLE_AUDIT).insert({
        operator_id: operator.id,
        operator_email: operator.email,
        action,
        customer_id: customer.id,
        customer_name: customer.name,
        at: context.at(days),
        outcome,
        detail,
      });
    entry(first, "suspend_access", -45, "succeeded");
    entry(first, "restore_access", -44, "succeeded");
    if (second) entry(second, "suspend_access", -20, "refused", "This customer is protected and cannot be suspended or deleted.");
  },
};
