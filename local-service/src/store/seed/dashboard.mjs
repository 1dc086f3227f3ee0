// Dashboard layouts as users left them: one saved before widgets were merged
// (old ids), one with widgets switched off, one stored without its hidden list;
// every other user has none yet. Also a customer that has just started: its
// members and workspaces but no project yet, so its dashboard offers the first
// steps. It comes last, so that no other seed gives it records.
import { BUSINESSES, newBusiness } from "./businesses.mjs";
import { STANDING, seededUser } from "./customers.mjs";

export const DASHBOARD_LAYOUTS = "dashboard-layouts";

export const FIRST_RUN_OWNER_EMAIL = "owner@freshstart.test";

const FIRST_RUN_CUSTOMER = { name: "Fresh Start Builders", slug: "fresh" };
const FIRST_RUN_MEMBERS = [
  ["owner", "owner", FIRST_RUN_OWNER_EMAIL, "Fiona Fresh"],
  ["admin", "admin", "admin@freshstart.test", "Finn Admin"],
  ["foreman", "foreman", "foreman@freshstart.test", "Fay Foreman"],
  ["crew", "employee", "crew1@freshstart.test", "Flo Crew"],
  ["crew2", "employee", "crew2@freshstart.test", "Fritz Crew"],
  ["former", "inactive", "former@freshstart.test", "Fred Former"],
];

const SAVED_LAYOUTS = {
  // Saved before the projects and equipment widgets were merged.
  usr_demo_admin: {
    order: ["equipment-maintenance", "upcoming-risks", "today-projects", "equipment-today", "calendar-today", "project-summary"],
    hidden_ids: ["project-summary", "equipment-today"],
  },
  usr_harbor_owner: {
    order: ["calendar-today", "project-summary", "command-center-priorities", "equipment-summary", "subcontractors-today"],
    hidden_ids: ["upcoming-risks", "estimate-snapshot"],
  },
  usr_harbor_admin: { order: ["lead-follow-ups", "project-summary"] },
};

function seedFirstRunCustomer(store, context) {
  const customer = store.customers.insert({
    name: FIRST_RUN_CUSTOMER.name,
    email: FIRST_RUN_OWNER_EMAIL,
    environment: "production",
    is_test_customer: false,
    is_protected: false,
    created_at: context.at(-2),
    email_verified_at: context.at(-2),
    access_suspended_by_admin: false,
  });
  const businesses = store.table(BUSINESSES);
  businesses.insert(
    newBusiness({ customer_id: customer.id, name: "Personal", icon: "P", is_personal: true, created_at: context.at(-2) }),
  );
  const first = businesses.insert(
    newBusiness({
      customer_id: customer.id,
      name: "Fresh Start Carpentry",
      icon: "FC",
      color: "#7a5c2e",
      created_at: context.at(-2),
    }),
  );
  businesses.insert(
    newBusiness({
      customer_id: customer.id,
      name: "Fresh Start Coastal",
      icon: "FS",
      color: "#2e6b7a",
      timezone: "America/Los_Angeles",
      created_at: context.at(-1),
    }),
  );
  FIRST_RUN_MEMBERS.forEach(([key, standing, email, fullName], index) => {
    store.addUser(
      seededUser(
        {
          id: `usr_${FIRST_RUN_CUSTOMER.slug}_${key}`,
          tenant_user_id: index + 1,
          customer_id: customer.id,
          email,
          full_name: fullName,
          active_business_id: first.id,
          primary_business_id: first.id,
          ...STANDING[standing],
        },
        context.at(-2),
      ),
    );
  });
}

export default {
  name: "dashboard",
  seed(store, context) {
    const layouts = store.collection(DASHBOARD_LAYOUTS);
    for (const [userId, layout] of Object.entries(SAVED_LAYOUTS)) layouts.set(userId, structuredClone(layout));
    seedFirstRunCustomer(store, context);
  },
};
