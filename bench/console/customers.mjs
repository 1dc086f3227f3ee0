// Synthetic customer records for the console benchmark, shaped as the service sends them.
const DAY = 86_400_000;

/** The signed-in operator as /auth/me answers it. */
export const OPERATOR = {
  id: "usr_operator",
  email: "operator@velmora.test",
  full_name: "Olive Operator",
  role: "admin",
  is_owner: false,
  is_foreman: false,
  permissions: null,
  must_change_password: false,
  legal_acceptance_required: false,
  terms_version: "2026-09-25",
  privacy_version: "2026-09-11",
  eula_version: "2026-07-30",
};

export function syntheticCustomers(count, now = Date.now()) {
  return Array.from({ length: count }, (_, index) => {
    const local = index % 25 === 0;
    return {
      id: index + 1,
      name: `${["Summit", "Harbor", "Canyon", "Prairie", "Cedar"][index % 5]} ${["Roofing", "Builders", "Electric", "Plumbing"][index % 4]} ${index + 1}`,
      email: index % 40 === 0 ? "" : `owner${index + 1}@customer${index + 1}.example`,
      environment: local ? "local/test" : "production",
      is_test_customer: local,
      is_protected: index % 50 === 1,
      created_at: new Date(now - (400 + index) * DAY).toISOString(),
      email_verified_at: new Date(now - (399 + index) * DAY).toISOString(),
      last_activity_at: index % 7 === 0 ? null : new Date(now - (index % 30) * DAY - index * 60_000).toISOString(),
      business_count: index % 33 === 0 ? null : 1 + (index % 4),
      user_count: 1 + (index % 12),
      open_improvements: index % 5,
      latest_terms_accepted_at: new Date(now - (index % 90) * DAY).toISOString(),
      latest_terms_version: "2026-09-25",
      can_suspend: index % 50 !== 1,
      access_suspended_by_admin: index % 17 === 0,
      can_permanently_delete: local,
    };
  });
}

/**
 * `count` customers like `syntheticCustomers` added to the stand-in's store through
 * its own way of making one (without members), beside the seeded ones.
 */
export function addCustomers(store, count) {
  const customers = syntheticCustomers(count, store.now().getTime());
  for (const { name, email, environment, is_protected, created_at, email_verified_at, access_suspended_by_admin } of customers)
    store.createCustomer({ name, email, environment, is_protected, created_at, email_verified_at, access_suspended_by_admin });
}
