// The workspace's users below /auth/users: the list, creating a user with a
// temporary password, access, deletion, role, name, permission overrides and
// business access. Administrators read; only the owner changes users. A user's
// text id arrives percent-encoded in the path (the router decodes it).
import { randomBytes } from "node:crypto";
import { HttpError, created, noContent } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { BUSINESS_ACCESS, businessAccessOf } from "../../store/seed/workforce.mjs";
import { PERMISSION_OVERRIDES, SWITCH_KEYS, grantedAreas, overridesOf, setOverrides } from "../../userPermissions.mjs";
import { fieldError, t, validationFailure, valueError } from "../../validation.mjs";

const READERS = { role: "admin", area: null, refusal: "Only administrators can see the workspace’s users." };
const OWNER_ONLY = { role: "owner", area: null, refusal: "Only the owner can change the workspace’s users." };
const USER_NOT_FOUND = "User not found.";

const NEW_USER = {
  full_name: t.string({ required: true, trim: true, max: 255 }),
  email: t.string({ required: true, trim: true, email: true, max: 255 }),
  role: t.enum(["admin", "member"], { required: true }),
  is_foreman: t.boolean(),
  primary_business_id: t.integer({ required: true }),
  additional_business_ids: t.list(t.integer(), { default: [] }),
};
const BUSINESS_ACCESS_BODY = {
  primary_business_id: t.integer({ required: true }),
  additional_business_ids: t.list(t.integer(), { required: true }),
};

/** The user as the users list shows it. */
export function workspaceUser(user, viewer) {
  const { id, tenant_user_id, email, full_name, role, is_owner, is_foreman, is_active } = user;
  return { id, tenant_user_id, email, full_name, role, is_owner, is_foreman, is_active, is_current_user: user.id === viewer.id };
}

/** The customer's user named in the path; 404 for anyone else's. */
function findUser({ store, customer, params }) {
  const user = store.users.get(params.userId);
  if (!user || user.customer_id !== customer.id) throw new HttpError(404, USER_NOT_FOUND);
  return user;
}

/** The owner's standing and one's own cannot be changed through these routes. */
function findChangeable(context) {
  const user = findUser(context);
  if (user.is_owner) throw new HttpError(403, "The owner’s access cannot be changed.");
  if (user.id === context.user.id) throw new HttpError(403, "You cannot change your own access.");
  return user;
}

const liveBusinessIds = (store, customer) =>
  store
    .table(BUSINESSES)
    .where((business) => business.customer_id === customer.id && !business.is_personal && !business.deleted_at)
    .map((business) => business.id);

/** Primary and additional business ids checked against the customer's live businesses. */
function checkedAccess(store, customer, primary, additional) {
  const live = liveBusinessIds(store, customer);
  const errors = [];
  if (!live.includes(primary)) errors.push(valueError(["body", "primary_business_id"], "Choose a business of this workspace."));
  additional.forEach((id, index) => {
    if (!live.includes(id))
      errors.push(valueError(["body", "additional_business_ids", index], "Choose a business of this workspace."));
  });
  if (errors.length > 0) throw validationFailure(errors);
  const rest = [...new Set(additional)].filter((id) => id !== primary);
  return { primary_business_id: primary, business_ids: [primary, ...rest], needs_review: false };
}

function checkedOverrides(value) {
  if (value === null || typeof value !== "object" || Array.isArray(value)) {
    throw validationFailure([fieldError(["body", "overrides"], "dict_type", "Input should be a valid dictionary")]);
  }
  const errors = [];
  for (const [key, flag] of Object.entries(value)) {
    if (!SWITCH_KEYS.includes(key)) errors.push(valueError(["body", "overrides", key], "Unknown permission."));
    else if (typeof flag !== "boolean")
      errors.push(fieldError(["body", "overrides", key], "bool_type", "Input should be a valid boolean"));
  }
  if (errors.length > 0) throw validationFailure(errors);
  return { ...value };
}

function temporaryPassword() {
  return `Velmora-${randomBytes(9).toString("base64url")}7`;
}

export const routes = [
  {
    method: "GET",
    path: "/auth/users",
    ...READERS,
    handler: ({ store, customer, user }) => store.usersOf(customer.id).map((member) => workspaceUser(member, user)),
  },
  {
    method: "POST",
    path: "/auth/users",
    ...OWNER_ONLY,
    body: NEW_USER,
    handler({ store, customer, user, input }) {
      const access = checkedAccess(store, customer, input.primary_business_id, input.additional_business_ids);
      if (store.findUserByEmail(input.email)) throw new HttpError(409, "A user with this email already exists.");
      const password = temporaryPassword();
      const foreman = input.role === "member" && input.is_foreman === true;
      const made = store.createUser({
        password,
        customer_id: customer.id,
        email: input.email,
        full_name: input.full_name,
        role: input.role,
        is_foreman: foreman,
        must_change_password: true,
        active_business_id: access.primary_business_id,
        primary_business_id: access.primary_business_id,
      });
      store.collection(BUSINESS_ACCESS).set(made.id, access);
      setOverrides(store, made, foreman ? { foreman: true } : {});
      return created({ ...workspaceUser(made, user), temporary_password: password });
    },
  },
  {
    method: "PATCH",
    path: "/auth/users/:userId/access",
    ...OWNER_ONLY,
    body: { is_active: t.boolean({ required: true }) },
    handler(context) {
      const target = findChangeable(context);
      target.is_active = context.input.is_active;
      if (!target.is_active) context.store.tokens.revokeAllFor(target.id);
      return noContent();
    },
  },
  {
    method: "DELETE",
    path: "/auth/users/:userId",
    ...OWNER_ONLY,
    handler(context) {
      const target = findChangeable(context);
      const { store } = context;
      store.tokens.revokeAllFor(target.id);
      store.users.delete(target.id);
      store.collection(BUSINESS_ACCESS).delete(target.id);
      store.collection(PERMISSION_OVERRIDES).delete(target.id);
      return noContent();
    },
  },
  {
    method: "PATCH",
    path: "/auth/users/:userId/role",
    ...OWNER_ONLY,
    body: { role: t.enum(["admin", "foreman", "employee"], { required: true }) },
    handler(context) {
      const target = findChangeable(context);
      const { role } = context.input;
      target.role = role === "admin" ? "admin" : "member";
      target.is_foreman = role === "foreman";
      setOverrides(context.store, target, { ...overridesOf(context.store, target), foreman: role === "foreman" });
      return noContent();
    },
  },
  {
    method: "PATCH",
    path: "/auth/users/:userId/name",
    ...OWNER_ONLY,
    body: { full_name: t.string({ required: true, trim: true, max: 200 }) },
    handler(context) {
      findUser(context).full_name = context.input.full_name;
      return noContent();
    },
  },
  {
    method: "GET",
    path: "/auth/users/:userId/permissions",
    ...READERS,
    handler(context) {
      const target = findUser(context);
      const overrides = overridesOf(context.store, target);
      return { role: target.role, is_owner: target.is_owner, permissions: grantedAreas(target, overrides), overrides };
    },
  },
  {
    method: "PUT",
    path: "/auth/users/:userId/permissions",
    ...OWNER_ONLY,
    body: { overrides: t.any({ required: true }) },
    handler(context) {
      const target = findChangeable(context);
      const overrides = checkedOverrides(context.input.overrides);
      if (typeof overrides.foreman === "boolean" && target.role === "member") target.is_foreman = overrides.foreman;
      setOverrides(context.store, target, overrides);
      recordHistory(context, {
        eventType: "update",
        objectType: "user_permissions",
        record: { id: target.tenant_user_id ?? 0, name: target.full_name },
      });
      return noContent();
    },
  },
  {
    method: "GET",
    path: "/auth/users/:userId/business-access",
    ...READERS,
    handler(context) {
      const target = findUser(context);
      return businessAccessOf(context.store, target, liveBusinessIds(context.store, context.customer));
    },
  },
  {
    method: "PUT",
    path: "/auth/users/:userId/business-access",
    ...OWNER_ONLY,
    body: BUSINESS_ACCESS_BODY,
    handler(context) {
      const target = findUser(context);
      const { store, customer, input } = context;
      const access = checkedAccess(store, customer, input.primary_business_id, input.additional_business_ids);
      store.collection(BUSINESS_ACCESS).set(target.id, access);
      target.primary_business_id = access.primary_business_id;
      if (!access.business_ids.includes(target.active_business_id)) target.active_business_id = access.primary_business_id;
      return noContent();
    },
  },
];
