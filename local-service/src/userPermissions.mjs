// What a workspace user may reach: the role's defaults under the owner's stored
// overrides. The computed list is kept on the user, where /auth/me and every
// area check read it, and is recomputed whenever the overrides or the role change.

export const PERMISSION_OVERRIDES = "user-permission-overrides";

export const AREA_KEYS = [
  "forms",
  "finance",
  "contacts",
  "calendar",
  "equipment",
  "documents",
  "leads",
  "subcontractors",
  "command_center",
  "project_templates",
  "intelligence",
  "timeline",
];
export const SWITCH_KEYS = [...AREA_KEYS, "documents_download", "chat_initiate", "foreman"];
// Every user has these, whatever the overrides say.
const ALWAYS_GRANTED = ["projects", "timekeeping"];

/** The grantable areas a user reaches: every one for the owner; an administrator's by default, none of a member's. */
export function grantedAreas(user, overrides) {
  if (user.is_owner) return [...AREA_KEYS];
  return AREA_KEYS.filter((area) => overrides[area] ?? user.role === "admin");
}

/** The user's `permissions`: the granted areas, the open ones and the download right (on unless switched off). */
export function permissionList(user, overrides) {
  const download = user.is_owner || (overrides.documents_download ?? true);
  return [...grantedAreas(user, overrides), ...ALWAYS_GRANTED, ...(download ? ["documents_download"] : [])];
}

export function overridesOf(store, user) {
  return store.collection(PERMISSION_OVERRIDES).get(user.id) ?? {};
}

/**
 * Keeps the user's own list in step with the role and the stored overrides. A
 * user without any override keeps no list: absent means the role's defaults.
 */
export function applyPermissions(store, user) {
  const overrides = overridesOf(store, user);
  user.permissions = Object.keys(overrides).length === 0 ? null : permissionList(user, overrides);
}

/** Stores the overrides whole and recomputes what the user reaches. */
export function setOverrides(store, user, overrides) {
  store.collection(PERMISSION_OVERRIDES).set(user.id, { ...overrides });
  applyPermissions(store, user);
}
