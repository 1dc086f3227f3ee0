// The owner's request to delete the whole account. Nothing is deleted here: the
// request waits, "pending", until an operator approves or denies it in the console.
import { HttpError, created } from "../../http.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { ACCOUNT_DELETION_REQUESTS, PENDING } from "../../store/seed/console.mjs";

export const ALREADY_PENDING = "A deletion request for this account is already pending.";

const OWNERS_ONLY = "Only the account owner can request the account’s deletion.";

/** The account's newest request, or null. */
export function latestRequestOf(store, customerId) {
  return (
    store
      .table(ACCOUNT_DELETION_REQUESTS)
      .where((request) => request.customer_id === customerId)
      .sort((a, b) => b.id - a.id)[0] ?? null
  );
}

/** The name the operators see on the request: the account's first business, else the customer's name. */
function businessNameOf(store, customer) {
  const business = store
    .table(BUSINESSES)
    .where((entry) => entry.customer_id === customer.id && !entry.is_personal && !entry.deleted_at)
    .sort((a, b) => a.id - b.id)[0];
  return business?.name ?? customer.name;
}

const asOwnerSees = (request) => (request ? { id: request.id, status: request.status, created_at: request.created_at } : null);

export const routes = [
  {
    method: "GET",
    path: "/settings/account-deletion-request",
    area: null,
    role: "owner",
    refusal: OWNERS_ONLY,
    handler: ({ store, customer }) => asOwnerSees(latestRequestOf(store, customer.id)),
  },
  {
    method: "POST",
    path: "/settings/account-deletion-request",
    area: null,
    role: "owner",
    refusal: OWNERS_ONLY,
    handler({ store, user, customer }) {
      if (latestRequestOf(store, customer.id)?.status === PENDING) throw new HttpError(409, ALREADY_PENDING);
      // The names and address are kept as they were when the owner asked: the
      // operators still read them after the customer is gone.
      const request = store.table(ACCOUNT_DELETION_REQUESTS).insert({
        customer_id: customer.id,
        requested_by: user.id,
        business_name: businessNameOf(store, customer),
        customer_name: customer.name,
        email: user.email ?? "",
        created_at: store.now().toISOString(),
        status: PENDING,
        decided_at: null,
      });
      return created(asOwnerSees(request));
    },
  },
];
