// What the console shows of a customer, computed from the customer's records:
// the list entry with its counts and last activity, and what a permanent
// deletion would remove or is blocked by.
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { TIMELINE_EVENTS } from "../../history.mjs";
import { ACCOUNT_DELETION_REQUESTS, CONSOLE_AUDIT } from "../../store/seed/console.mjs";
import { IMPROVEMENTS } from "../../store/seed/feedback.mjs";
import { PROJECTS } from "../../store/seed/projectTables.mjs";
import { PROJECT_MEMBERS } from "../../store/seed/projectMembers.mjs";

export const LOCAL_TEST_ENVIRONMENT = "local/test";
const CLOSED_IMPROVEMENT_STATUSES = new Set(["complete", "archived"]);

export const SUSPEND_FIRST = "Suspend this customer’s access before deleting a production customer.";
export const PROTECTED_CUSTOMER = "This customer is protected and cannot be suspended or deleted.";

// Service records that are not the customer's data, whatever they refer to: the
// deletion requests outlive the customer, so the operators see how they ended.
const NOT_CUSTOMER_DATA = new Set([CONSOLE_AUDIT, ACCOUNT_DELETION_REQUESTS]);

const RESOURCE_DESCRIPTIONS = {
  users: "Sign-in accounts of the customer’s owner and members",
  businesses: "Businesses with their settings, including the personal workspace",
  [TIMELINE_EVENTS]: "History of created, changed and deleted records",
  [IMPROVEMENTS]: "Improvement suggestions sent to the operators",
};

const latest = (instants) => instants.filter(Boolean).sort().at(-1) ?? null;

function isLocalTest(customer) {
  return customer.environment === LOCAL_TEST_ENVIRONMENT;
}

function rowsOf(store, tableName, customerId) {
  return store.table(tableName).where((row) => row.customer_id === customerId);
}

/** The customer's owner (the first owner among its users), or null. */
export function ownerOf(store, customer) {
  return store.usersOf(customer.id).find((user) => user.is_owner === true) ?? null;
}

/** The customer as the console's list shows it. */
export function consoleCustomer(store, customer) {
  const users = store.usersOf(customer.id);
  const businesses = rowsOf(store, BUSINESSES, customer.id).filter((business) => !business.is_personal && !business.deleted_at);
  const writes = rowsOf(store, TIMELINE_EVENTS, customer.id).map((event) => event.occurred_at);
  const acceptances = users.filter((user) => user.terms_accepted_at);
  const lastAcceptance = acceptances.sort((a, b) => a.terms_accepted_at.localeCompare(b.terms_accepted_at)).at(-1) ?? null;
  const protectedCustomer = customer.is_protected === true;
  const suspended = customer.access_suspended_by_admin === true;
  return {
    id: customer.id,
    name: customer.name,
    email: ownerOf(store, customer)?.email ?? customer.email ?? "",
    environment: customer.environment,
    is_test_customer: customer.is_test_customer === true,
    is_protected: protectedCustomer,
    created_at: customer.created_at,
    email_verified_at: customer.email_verified_at ?? null,
    last_activity_at: latest([...users.map((user) => user.last_sign_in_at), ...writes]),
    business_count: businesses.length,
    user_count: users.length,
    open_improvements: rowsOf(store, IMPROVEMENTS, customer.id).filter(
      (entry) => !entry.archived_at && !CLOSED_IMPROVEMENT_STATUSES.has(entry.status),
    ).length,
    latest_terms_accepted_at: lastAcceptance?.terms_accepted_at ?? null,
    latest_terms_version: lastAcceptance?.terms_version ?? null,
    can_suspend: !protectedCustomer && !suspended,
    access_suspended_by_admin: suspended,
    can_permanently_delete: !protectedCustomer,
  };
}

/** Every table name the store holds records of this customer in, with their counts. */
function customerTables(store, customerId) {
  const counts = [];
  for (const [name, table] of store.tables) {
    if (NOT_CUSTOMER_DATA.has(name) || typeof table.where !== "function") continue;
    const count = table.where((row) => row.customer_id === customerId).length;
    if (count > 0) counts.push([name, count]);
  }
  return counts;
}

/** What deleting the customer would remove, what blocks it now, and the backup rule. */
export function deletionPreview(store, customer) {
  const localTest = isLocalTest(customer);
  const blockers = [];
  // A protected customer cannot be suspended either, so suspending is no way out for it.
  if (customer.is_protected === true) blockers.push(PROTECTED_CUSTOMER);
  else if (!localTest && customer.access_suspended_by_admin !== true) blockers.push(SUSPEND_FIRST);
  const resources = [
    { resource: "users", description: RESOURCE_DESCRIPTIONS.users, count: store.usersOf(customer.id).length },
    ...customerTables(store, customer.id).map(([name, count]) => ({
      resource: name === BUSINESSES ? "businesses" : name,
      description: RESOURCE_DESCRIPTIONS[name === BUSINESSES ? "businesses" : name] ?? `Records of ${name.replaceAll("-", " ")}`,
      count,
    })),
  ];
  return {
    environment: localTest ? LOCAL_TEST_ENVIRONMENT : "production",
    blockers,
    resources,
    requires_backup: !localTest,
    can_skip_backup: localTest && customer.is_test_customer === true,
    ready: blockers.length === 0,
  };
}

const isPlainObject = (value) => value !== null && typeof value === "object" && Object.getPrototypeOf(value) === Object.prototype;

// Ids and e-mail addresses are short: longer texts (stored files) are not read.
const namesUser = (text, names) => text.length <= 320 && names.users.has(text.toLowerCase());

/** Whether a record names the customer directly: one of its users by id or e-mail, the customer, or a removed project. */
function namesCustomer(value, names) {
  if (typeof value === "string") return namesUser(value, names);
  if (!isPlainObject(value)) return false;
  return Object.entries(value).some(
    ([field, entry]) =>
      (typeof entry === "string" && namesUser(entry, names)) ||
      (field === "customer_id" && entry === names.customerId) ||
      (field === "project_id" && names.projects.has(entry)),
  );
}

/**
 * Drops from a collection (or a part of one) every entry that names the
 * customer: keyed by one of its users, or a record of theirs; what remains is
 * searched the same way, so per-user settings, sessions in progress and mail
 * links all go while other customers' entries stay.
 */
function pruneCollection(container, names) {
  if (container instanceof Map) {
    for (const [key, value] of container) {
      if (namesCustomer(key, names) || namesCustomer(value, names)) container.delete(key);
      else pruneCollection(value, names);
    }
  } else if (container instanceof Set) {
    for (const value of container) if (namesCustomer(value, names)) container.delete(value);
  } else if (Array.isArray(container)) {
    const kept = container.filter((value) => !namesCustomer(value, names));
    container.splice(0, container.length, ...kept);
    for (const value of kept) pruneCollection(value, names);
  } else if (isPlainObject(container)) {
    for (const value of Object.values(container)) pruneCollection(value, names);
  }
}

/** Removes the customer, its users with their sessions, and every record it owns in every table and collection. */
export function removeCustomer(store, customer) {
  const users = store.usersOf(customer.id);
  const projects = new Set(rowsOf(store, PROJECTS, customer.id).map((project) => project.id));
  const names = {
    customerId: customer.id,
    users: new Set(users.flatMap((user) => [user.id.toLowerCase(), user.email?.toLowerCase()].filter(Boolean))),
    projects,
  };
  for (const user of users) {
    store.tokens.revokeAllFor(user.id);
    store.users.delete(user.id);
  }
  for (const [name, table] of store.tables) {
    if (NOT_CUSTOMER_DATA.has(name) || typeof table.where !== "function") continue;
    for (const row of table.where((entry) => entry.customer_id === customer.id)) table.delete(row.id);
  }
  // Project members are kept by project id, which names no user of a project left without members.
  const members = store.collection(PROJECT_MEMBERS);
  for (const id of projects) members.delete(id);
  for (const collection of store.collections.values()) pruneCollection(collection, names);
  store.customers.delete(customer.id);
}
