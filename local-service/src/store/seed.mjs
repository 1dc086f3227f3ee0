// The demo data the stand-in starts with (and returns to on reset).
//
// Sign in as DEMO_OWNER_EMAIL (an owner with every area open) or DEMO_MEMBER_EMAIL
// (an employee with role defaults), both with the demo password: the setting
// VELMORA_DEMO_PASSWORD, "velmora-demo" unless set.

export const DEMO_OWNER_EMAIL = "demo@velmora.test";
export const DEMO_MEMBER_EMAIL = "crew@velmora.test";
export const DEFAULT_DEMO_PASSWORD = "velmora-demo";

// Agreement versions the seeded users have accepted (the interface's current ones).
export const CURRENT_LEGAL_VERSIONS = { terms: "2026-09-25", privacy: "2026-09-11", eula: "2026-07-30" };

const WEEKDAYS = [1, 2, 3, 4, 5];

export function seedUsers() {
  const accepted = {
    must_change_password: false,
    legal_acceptance_required: false,
    terms_version: CURRENT_LEGAL_VERSIONS.terms,
    privacy_version: CURRENT_LEGAL_VERSIONS.privacy,
    eula_version: CURRENT_LEGAL_VERSIONS.eula,
    profile_photo_url: null,
  };
  return [
    { id: 1, email: DEMO_OWNER_EMAIL, full_name: "Dana Demo", role: "admin", is_owner: true, is_foreman: false, permissions: null, ...accepted },
    { id: 2, email: DEMO_MEMBER_EMAIL, full_name: "Casey Crew", role: "member", is_owner: false, is_foreman: false, permissions: null, ...accepted },
  ];
}

function business(id, fields) {
  return {
    id,
    icon: "",
    color: "#28534f",
    logo_url: null,
    timezone: "America/Denver",
    work_days: WEEKDAYS,
    hours_per_workday: 8,
    workers_comp_tracking_enabled: false,
    is_personal: false,
    apple_calendar_id: null,
    apple_calendar_name: null,
    lead_calendar_sync_state: null,
    ...fields,
  };
}

/** The shared workspace of the demo account: the personal entry and two businesses. */
export function seedWorkspace() {
  return {
    businesses: [
      business(1, { name: "Personal", icon: "P", is_personal: true }),
      business(2, { name: "Summit Roofing Co.", icon: "SR", color: "#2f6f9f", workers_comp_tracking_enabled: true }),
      business(3, { name: "Canyon Remodeling", icon: "CR", color: "#b5652b", timezone: "America/Phoenix", work_days: [1, 2, 3, 4, 5, 6], hours_per_workday: 9 }),
    ],
    deleted: [],
    active_business_id: 2,
    primary_business_id: 2,
    nextBusinessId: 4,
  };
}
