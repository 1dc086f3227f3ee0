// Test-only: accounts in a chosen state, revoked sessions and granted areas,
// as sign-up, an owner or the employees page would leave them.
import { HttpError, created, noContent } from "../../http.mjs";
import { CURRENT_LEGAL_VERSIONS } from "../../store/index.mjs";
import { t } from "../../validation.mjs";

const BY_EMAIL = { email: t.string({ required: true }) };

function accountByEmail(store, email) {
  const user = store.findUserByEmail(email);
  if (!user) throw new HttpError(404, "Not found");
  return user;
}

export const testRoutes = [
  // {email, password, customer_id?, ...user fields}: an owner in the demo customer unless told otherwise.
  {
    method: "POST",
    path: "/accounts",
    body: {
      email: t.string({ required: true }),
      password: t.string({ required: true }),
      customer_id: t.integer({ nullable: true }),
    },
    handler({ store, body, input }) {
      if (store.findUserByEmail(input.email)) throw new HttpError(409, "An account with this email already exists.");
      if (input.customer_id != null && !store.customers.get(input.customer_id)) throw new HttpError(404, "No such customer.");
      const { email, password, customer_id: customerId = 1, ...fields } = body;
      // An account that owes acceptance is shown the current versions to accept.
      const user = store.createUser({
        email,
        password,
        customer_id: customerId,
        full_name: "Test User",
        role: "admin",
        is_owner: true,
        email_verified: true,
        terms_version: CURRENT_LEGAL_VERSIONS.terms,
        privacy_version: CURRENT_LEGAL_VERSIONS.privacy,
        eula_version: CURRENT_LEGAL_VERSIONS.eula,
        ...fields,
      });
      return created(store.publicUser(user));
    },
  },
  // Every token of the user stops working (401 from then on).
  {
    method: "POST",
    path: "/accounts/revoke-tokens",
    body: BY_EMAIL,
    handler({ store, input }) {
      store.tokens.revokeAllFor(accountByEmail(store, input.email).id);
      return noContent();
    },
  },
  // An account's granted areas ({email, permissions: list or null}).
  {
    method: "PUT",
    path: "/accounts/permissions",
    body: { ...BY_EMAIL, permissions: t.list(t.string(), { required: true, nullable: true }) },
    handler({ store, input }) {
      accountByEmail(store, input.email).permissions = input.permissions === null ? null : [...input.permissions];
      return noContent();
    },
  },
];
