// Who may do what, and whose data a request may see. Declarative routes run
// these checks from their `access`, `role` and `area` keys; handlers call them
// for finer decisions. Every refusal is thrown as an HttpError.
//
//   access "public"    no token needed
//   access "user"      any signed-in user (own settings, sign-out, the operator too)
//   access "customer"  a signed-in member of a customer (the default): ctx.customer is set
//   access "operator"  the service's operator only
//
// A customer route names its least standing (`role`, one of ROLES) and its
// permission area (`area`: one of AREAS, a list of them of which any opens the
// route, or null for a route every member may use); the router refuses to mount
// one that leaves either out.
import { HttpError } from "./http.mjs";
import { bearerToken, NOT_AUTHENTICATED } from "./auth.mjs";
import { hasAreaAccess } from "./permissions.mjs";
import { AREA_KEYS } from "./userPermissions.mjs";

export const AREA_REFUSED = "Your Owner has not granted access to this area.";
export const ROLE_REFUSED = "Your role does not allow this action.";
export const NO_CUSTOMER = "This account does not belong to a customer workspace.";
export const OPERATORS_ONLY = "Only VELMORA operators can do this.";
export const NOT_FOUND = "Not found.";
export const CUSTOMER_SUSPENDED = "This customer’s access has been suspended by VELMORA. Contact support to restore it.";

// Standing from least to most; an owner counts as an admin, an admin as a foreman.
export const ROLES = ["employee", "foreman", "admin", "owner"];

/** The areas a route may name: the grantable ones, and those open to every user without an explicit list. */
export const AREAS = [...AREA_KEYS, "projects", "timekeeping", "feedback"];

/** The signed-in user of a request; 401 without a valid token. */
export function requireUser(context) {
  if (context.user) return context.user;
  const token = bearerToken(context.req);
  const user = token ? context.store.userForToken(token) : null;
  if (!user) throw new HttpError(401, NOT_AUTHENTICATED, { "WWW-Authenticate": "Bearer" });
  refuseSuspended(context.store, user);
  context.user = user;
  context.token = token;
  return user;
}

/**
 * 403 while an operator has suspended the user's customer: its members are
 * refused at sign-in and on every request, sessions from before included,
 * until the operator restores the access.
 */
export function refuseSuspended(store, user) {
  if (store.customerOf(user)?.access_suspended_by_admin === true) throw new HttpError(403, CUSTOMER_SUSPENDED);
}

/** The customer (tenant) a user belongs to, or null for the operator. */
export function customerOf(store, user) {
  return store.customerOf(user);
}

/** The signed-in user's customer; 403 for an account outside every customer. */
export function requireCustomer(context) {
  const user = requireUser(context);
  const customer = customerOf(context.store, user);
  if (!customer) throw new HttpError(403, NO_CUSTOMER);
  context.customer = customer;
  return customer;
}

export function requireOperator(context) {
  const user = requireUser(context);
  if (user.is_operator !== true) throw new HttpError(403, OPERATORS_ONLY);
  return user;
}

/** "owner", "admin", "foreman" or "employee" (the labels the employees page shows). */
export function standingOf(user) {
  if (user.is_owner === true) return "owner";
  if (user.role === "admin") return "admin";
  return user.is_foreman === true ? "foreman" : "employee";
}

/** 403 unless the user stands at least as high as `minimum` (one of ROLES). */
export function requireRole(user, minimum, detail = ROLE_REFUSED) {
  if (!ROLES.includes(minimum)) throw new Error(`unknown role ${minimum}`);
  if (ROLES.indexOf(standingOf(user)) < ROLES.indexOf(minimum)) throw new HttpError(403, detail);
  return user;
}

/**
 * 403 unless the owner granted the area (or the role's defaults open it); of a
 * list of areas any one will do, and null asks for none.
 * @param {any} user
 * @param {string | string[] | null} area
 */
export function requireArea(user, area, detail = AREA_REFUSED) {
  if (area === null) return user;
  const areas = Array.isArray(area) ? area : [area];
  if (!areas.some((entry) => hasAreaAccess(user, entry))) throw new HttpError(403, detail);
  return user;
}

/** The records of one customer, from a Table, a Map or a list. */
export function scoped(records, customer) {
  const list = Array.isArray(records) ? records : typeof records.all === "function" ? records.all() : [...records.values()];
  return list.filter((record) => record.customer_id === customer.id);
}

/** A record as the service answers it: which customer holds it is never shown. */
export function publicRecord({ customer_id: _customer, ...record }) {
  return record;
}

/**
 * The customer's record with this id (a number or its text from a path); 404
 * when there is none, also when the id belongs to another customer, so an
 * answer never tells that a record exists elsewhere.
 */
export function scopedFind(records, customer, id, detail = NOT_FOUND) {
  const record = lookup(records, id);
  if (!record || record.customer_id !== customer.id) throw new HttpError(404, detail);
  return record;
}

function lookup(records, id) {
  if (Array.isArray(records)) return records.find((entry) => String(entry.id) === String(id));
  if (records instanceof Map) return records.get(id) ?? (/^[0-9]+$/.test(String(id)) ? records.get(Number(id)) : undefined);
  return records.get(id);
}
