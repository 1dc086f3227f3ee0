// The customers (tenants) and their members. Every member of every customer,
// and the operator, signs in with the demo password (VELMORA_DEMO_PASSWORD,
// "velmora-demo" unless set); the README lists the accounts.
export const DEMO_OWNER_EMAIL = "demo@velmora.test";
export const DEMO_MEMBER_EMAIL = "crew@velmora.test";
export const OPERATOR_EMAIL = "operator@velmora.test";
export const DEFAULT_DEMO_PASSWORD = "velmora-demo";

// Agreement versions the seeded users have accepted (the interface's current ones).
export const CURRENT_LEGAL_VERSIONS = { terms: "2026-09-25", privacy: "2026-09-11", eula: "2026-07-30" };

/** A member's standing: role and flags as the service stores them. */
export const STANDING = {
  owner: { role: "admin", is_owner: true, is_foreman: false, is_active: true },
  admin: { role: "admin", is_owner: false, is_foreman: false, is_active: true },
  foreman: { role: "member", is_owner: false, is_foreman: true, is_active: true },
  employee: { role: "member", is_owner: false, is_foreman: false, is_active: true },
  inactive: { role: "member", is_owner: false, is_foreman: false, is_active: false },
};

// [key, standing, e-mail, full name], the owner first; the key makes the text id.
export const SEEDED_CUSTOMERS = [
  {
    id: 1,
    slug: "demo",
    name: "Dana Demo Contracting",
    environment: "production",
    is_test_customer: false,
    is_protected: false,
    since_days: -400,
    members: [
      ["owner", "owner", DEMO_OWNER_EMAIL, "Dana Demo"],
      ["admin", "admin", "avery.admin@velmora.test", "Avery Admin"],
      ["foreman", "foreman", "frankie.foreman@velmora.test", "Frankie Foreman"],
      ["crew", "employee", DEMO_MEMBER_EMAIL, "Casey Crew"],
      ["crew2", "employee", "eli.employee@velmora.test", "Eli Employee"],
      ["former", "inactive", "ira.inactive@velmora.test", "Ira Inactive"],
    ],
  },
  {
    id: 2,
    slug: "harbor",
    name: "Harborline Builders",
    environment: "production",
    is_test_customer: false,
    is_protected: true,
    since_days: -900,
    members: [
      ["owner", "owner", "owner@harborline.test", "Hana Harbor"],
      ["admin", "admin", "admin@harborline.test", "Hugo Admin"],
      ["foreman", "foreman", "foreman@harborline.test", "Hattie Foreman"],
      ["crew", "employee", "crew1@harborline.test", "Hal Crew"],
      ["crew2", "employee", "crew2@harborline.test", "Holly Crew"],
      ["former", "inactive", "former@harborline.test", "Henry Former"],
    ],
  },
  {
    id: 3,
    slug: "local",
    name: "Local Test Renovations",
    environment: "local/test",
    is_test_customer: true,
    is_protected: false,
    since_days: -30,
    members: [
      ["owner", "owner", "owner@localtest.test", "Lena Local"],
      ["admin", "admin", "admin@localtest.test", "Leo Admin"],
      ["foreman", "foreman", "foreman@localtest.test", "Lila Foreman"],
      ["crew", "employee", "crew1@localtest.test", "Lou Crew"],
      ["crew2", "employee", "crew2@localtest.test", "Lia Crew"],
      ["former", "inactive", "former@localtest.test", "Lars Former"],
    ],
  },
];

/** The seeded user shape: text id, integer number inside the customer, accepted agreements. */
export function seededUser(fields, at) {
  return {
    full_name: "",
    role: "member",
    is_owner: false,
    is_foreman: false,
    is_active: true,
    is_operator: false,
    permissions: null,
    must_change_password: false,
    legal_acceptance_required: false,
    email_verified: true,
    terms_version: CURRENT_LEGAL_VERSIONS.terms,
    privacy_version: CURRENT_LEGAL_VERSIONS.privacy,
    eula_version: CURRENT_LEGAL_VERSIONS.eula,
    profile_photo_url: null,
    active_business_id: null,
    primary_business_id: null,
    created_at: at,
    ...fields,
  };
}

export default {
  name: "customers",
  seed(store, context) {
    for (const { members, slug, since_days: since, ...customer } of SEEDED_CUSTOMERS) {
      store.customers.insert({
        ...customer,
        email: members[0][2],
        created_at: context.at(since),
        email_verified_at: context.at(since),
        access_suspended_by_admin: false,
      });
      members.forEach(([key, standing, email, fullName], index) => {
        store.addUser(
          seededUser(
            {
              id: `usr_${slug}_${key}`,
              tenant_user_id: index + 1,
              customer_id: customer.id,
              email,
              full_name: fullName,
              ...STANDING[standing],
            },
            context.at(since + index),
          ),
        );
      });
    }
    // The service's operator belongs to no customer.
    store.addUser(
      seededUser(
        {
          id: "usr_operator",
          tenant_user_id: null,
          customer_id: null,
          email: OPERATOR_EMAIL,
          full_name: "Olive Operator",
          role: "admin",
          is_operator: true,
        },
        context.at(-1000),
      ),
    );
  },
};
