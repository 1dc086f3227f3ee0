// The stand-in's in-memory data: customers and their users, bearer tokens, the
// service clock, and each feature's tables and collections. Everything returns
// to the seed (made relative to the clock) on reset().
import { randomUUID } from "node:crypto";
import { hashPassword, verifyPassword } from "./passwords.mjs";
import { TokenRegistry, tokenLifetimeFromEnvironment } from "./tokens.mjs";
import { ServiceClock } from "./clock.mjs";
import { Table, fillOnFirstUse } from "./table.mjs";
import { seedContext } from "./seed/context.mjs";
import { SEED_MODULES } from "./seed/index.mjs";
import { DEFAULT_DEMO_PASSWORD, seededUser } from "./seed/customers.mjs";
import { BUSINESSES, newBusiness } from "./seed/businesses.mjs";

export {
  DEMO_OWNER_EMAIL,
  DEMO_MEMBER_EMAIL,
  OPERATOR_EMAIL,
  DEFAULT_DEMO_PASSWORD,
  CURRENT_LEGAL_VERSIONS,
} from "./seed/customers.mjs";

const PRIVATE_USER_FIELDS = new Set(["password_hash"]);
export const DEFAULT_GROWTH = 2000;

export function normalizeEmail(email) {
  return typeof email === "string" ? email.trim().toLowerCase() : "";
}

export class Store {
  constructor({
    demoPassword = process.env.VELMORA_DEMO_PASSWORD || DEFAULT_DEMO_PASSWORD,
    seedModules = SEED_MODULES,
    tokenLifetimeMs = tokenLifetimeFromEnvironment(),
    deferSeeding = true,
  } = {}) {
    this.deferSeeding = deferSeeding;
    this.demoPassword = demoPassword;
    this.tokenLifetimeMs = tokenLifetimeMs;
    this.demoPasswordHash = hashPassword(demoPassword);
    this.seedModules = seedModules;
    /**
     * Sends an account e-mail on; a server without the test controls sets it to print the link.
     * @type {((message: { to: string, kind: string, link: string }) => void) | null}
     */
    this.deliverMail = null;
    this.clock = new ServiceClock();
    this.reset();
  }

  /** The service's current time (a Date), as tests may have set it. */
  now() {
    return this.clock.now();
  }

  /** Back to the seed, made for the clock's current time; every token is forgotten. */
  reset() {
    this.users = new Map();
    this.customers = new Table();
    this.tokens = new TokenRegistry({ now: () => this.now(), lifetimeMs: this.tokenLifetimeMs });
    this.tables = new Map();
    this.collections = new Map();
    const context = seedContext(this.now());
    for (const module of this.seedModules) module.seed(this, context);
  }

  /** Adds `count` records per resource to a customer (the first by default), for benchmarks. */
  grow({ count = DEFAULT_GROWTH, customerId = 1 } = {}) {
    const context = seedContext(this.now());
    const grown = [];
    for (const module of this.seedModules) {
      if (!module.grow) continue;
      module.grow(this, context, { count, customerId });
      grown.push(module.name);
    }
    return grown;
  }

  // Customers and users -------------------------------------------------------

  customerOf(user) {
    return user?.customer_id == null ? null : this.customers.get(user.customer_id);
  }

  usersOf(customerId) {
    return [...this.users.values()].filter((user) => user.customer_id === customerId);
  }

  /** A new customer with its personal entry, as sign-up makes one. */
  createCustomer({ name, email = "", environment = "production", ...fields }) {
    const now = this.now().toISOString();
    const customer = this.customers.insert({
      name,
      email,
      environment,
      is_test_customer: environment === "local/test",
      is_protected: false,
      created_at: now,
      email_verified_at: null,
      access_suspended_by_admin: false,
      ...fields,
    });
    this.table(BUSINESSES).insert(
      newBusiness({ customer_id: customer.id, name: "Personal", icon: "P", is_personal: true, created_at: now }),
    );
    return customer;
  }

  /** Stores a complete user record (seeds); the demo password unless it has its own hash. */
  addUser(user) {
    const stored = { password_hash: this.demoPasswordHash, ...user };
    this.users.set(stored.id, stored);
    return stored;
  }

  /**
   * Adds a user with the given password. Without `customer_id` the user gets a
   * customer of their own (named after `company_name`), as a sign-up does.
   */
  createUser({ password, customer_id: customerId, ...fields }) {
    const customer =
      customerId === undefined
        ? this.createCustomer({
            name: fields.company_name || fields.full_name || fields.email || "New customer",
            email: fields.email ?? "",
          })
        : this.customers.get(customerId);
    if (customerId !== undefined && customerId !== null && !customer) throw new Error(`no customer ${customerId}`);
    const numbers = customer ? this.usersOf(customer.id).map((user) => user.tenant_user_id ?? 0) : [];
    const firstBusiness = customer
      ? this.table(BUSINESSES).where((b) => b.customer_id === customer.id && !b.is_personal && !b.deleted_at)[0]
      : null;
    const user = seededUser(
      {
        id: `usr_${randomUUID()}`,
        tenant_user_id: customer ? Math.max(0, ...numbers) + 1 : null,
        customer_id: customer?.id ?? null,
        active_business_id: firstBusiness?.id ?? null,
        primary_business_id: firstBusiness?.id ?? null,
        email_verified: true,
        ...fields,
      },
      this.now().toISOString(),
    );
    user.password_hash = hashPassword(password ?? this.demoPassword);
    this.users.set(user.id, user);
    return user;
  }

  findUserByEmail(email) {
    const wanted = normalizeEmail(email);
    for (const user of this.users.values()) if (normalizeEmail(user.email) === wanted) return user;
    return null;
  }

  setPassword(user, password) {
    user.password_hash = hashPassword(password);
  }

  /** The user whose e-mail and password match, else null. */
  authenticate(email, password) {
    const user = this.findUserByEmail(email);
    return user && verifyPassword(password, user.password_hash) ? user : null;
  }

  checkPassword(user, password) {
    return verifyPassword(password, user.password_hash);
  }

  /** The user as the service shows it: without secrets. */
  publicUser(user) {
    return Object.fromEntries(Object.entries(user).filter(([key]) => !PRIVATE_USER_FIELDS.has(key)));
  }

  // Tokens -------------------------------------------------------------------

  /** A new session for the user; it counts as the user's latest sign-in. */
  issueToken(user) {
    user.last_sign_in_at = this.now().toISOString();
    return this.tokens.issue(user.id, user.customer_id ?? null);
  }

  /** The user a token was issued to, while it is valid and the user may still sign in. */
  userForToken(token) {
    const id = this.tokens.userIdFor(token);
    const user = id === null ? null : (this.users.get(id) ?? null);
    return user && user.is_active !== false ? user : null;
  }

  revokeToken(token) {
    return this.tokens.revoke(token);
  }

  // Feature data -------------------------------------------------------------

  /** A feature's table of records with integer ids (created on first use, dropped on reset). */
  table(name) {
    if (!this.tables.has(name)) this.tables.set(name, new Table());
    return this.tables.get(name);
  }

  /**
   * Seeds the tables `names` when one of them is first used rather than now (see
   * fillOnFirstUse): `fill(store)` must read only what the seed module handed it
   * now, since requests may change the rest before it runs, and no other module
   * may write these tables in between. With `deferSeeding: false` it runs at once.
   */
  seedOnFirstUse(names, fill) {
    // The fill writes into this reset's tables even if a later reset has replaced them.
    const seeded = Object.create(this, { tables: { value: this.tables } });
    const tables = names.map((name) => this.table(name));
    if (this.deferSeeding) fillOnFirstUse(tables, () => fill(seeded));
    else fill(seeded);
  }

  /** A feature's own collection, created by `create` on first use and dropped on reset. */
  collection(name, create = () => new Map()) {
    if (!this.collections.has(name)) this.collections.set(name, create());
    return this.collections.get(name);
  }
}

export function createStore(options) {
  return new Store(options);
}
