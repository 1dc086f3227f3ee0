// The operators' side of the account deletion requests owners file in their
// settings: the list, a denial, and an approval that runs the guarded permanent
// deletion of the customer. Every decision lands in the audit trail.
import { HttpError, noContent } from "../../http.mjs";
import { ACCOUNT_DELETION_REQUESTS, PENDING } from "../../store/seed/console.mjs";
import { audited } from "./auditTrail.mjs";
import { PROTECTED_CUSTOMER } from "./customerRecords.mjs";
import { permanentlyDelete } from "./customers.mjs";

export const REQUEST_NOT_FOUND = "Deletion request not found.";
export const ALREADY_DECIDED = "This deletion request was already decided.";
export const SUSPEND_BEFORE_APPROVAL = "Suspend this customer’s access before approving the account deletion.";
export const CUSTOMER_GONE = "The customer of this request no longer exists; deny the request instead.";

function requestFor(store, id) {
  const request = store.table(ACCOUNT_DELETION_REQUESTS).get(id);
  if (!request) throw new HttpError(404, REQUEST_NOT_FOUND);
  return request;
}

const asListed = ({ id, business_name, email, customer_name, created_at, status }) => ({
  id,
  business_name,
  email,
  customer_name,
  created_at,
  status,
});

/** Decides a pending request: `run` may refuse; the audit trail records either way. */
function decide({ store, user, params }, action, status, run = () => undefined) {
  const request = requestFor(store, params.id);
  const customer = store.customers.get(request.customer_id) ?? { id: request.customer_id, name: request.customer_name };
  return audited(store, { operator: user, action, customer }, () => {
    if (request.status !== PENDING) throw new HttpError(409, ALREADY_DECIDED);
    run();
    request.status = status;
    request.decided_at = store.now().toISOString();
    request.decided_by = user.id;
    return noContent();
  });
}

export const routes = [
  {
    method: "GET",
    path: "/console/account-deletion-requests",
    access: "operator",
    // Newest first: pending requests are the recent ones.
    handler: ({ store }) =>
      store
        .table(ACCOUNT_DELETION_REQUESTS)
        .all()
        .sort((a, b) => b.id - a.id)
        .map(asListed),
  },
  {
    method: "POST",
    path: "/console/account-deletion-requests/:id/deny",
    access: "operator",
    handler: (context) => decide(context, "deny_deletion_request", "denied"),
  },
  {
    method: "POST",
    path: "/console/account-deletion-requests/:id/approve",
    access: "operator",
    handler: (context) =>
      decide(context, "approve_deletion_request", "approved", () => {
        const { store } = context;
        const customer = store.customers.get(requestFor(store, context.params.id).customer_id);
        if (!customer) throw new HttpError(409, CUSTOMER_GONE);
        if (customer.is_protected === true) throw new HttpError(409, PROTECTED_CUSTOMER);
        // Users who can still sign in must be locked out first, as a deliberate step of its own.
        if (customer.access_suspended_by_admin !== true) throw new HttpError(409, SUSPEND_BEFORE_APPROVAL);
        permanentlyDelete(store, customer);
      }),
  },
];
