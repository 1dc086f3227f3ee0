// The stand-in's in-memory data: users, bearer tokens, the demo workspace, and
// a place for each feature's own collections. Everything returns to the seed
// on reset().
import { hashPassword, verifyPassword } from "./passwords.mjs";
import { TokenRegistry } from "./tokens.mjs";
import { DEFAULT_DEMO_PASSWORD, seedUsers, seedWorkspace } from "./seed.mjs";

export { DEMO_OWNER_EMAIL, DEMO_MEMBER_EMAIL, DEFAULT_DEMO_PASSWORD, CURRENT_LEGAL_VERSIONS } from "./seed.mjs";

const PRIVATE_USER_FIELDS = new Set(["password_hash"]);

export function normalizeEmail(email) {
  return typeof email === "string" ? email.trim().toLowerCase() : "";
}

export class Store {
  constructor({ demoPassword = process.env.VELMORA_DEMO_PASSWORD || DEFAULT_DEMO_PASSWORD } = {}) {
    this.demoPassword = demoPassword;
    this.demoPasswordHash = hashPassword(demoPassword);
    this.reset();
  }

  /** Back to the seeded demo data; every token is forgotten. */
  reset() {
    this.users = new Map(seedUsers().map((user) => [user.id, { ...user, password_hash: this.demoPasswordHash }]));
    this.nextUserId = Math.max(...this.users.keys()) + 1;
    this.tokens = new TokenRegistry();
    this.workspace = seedWorkspace();
    this.personalWorkspaces = new Map();
    this.collections = new Map();
  }

  // Users ------------------------------------------------------------------

  findUserByEmail(email) {
    const wanted = normalizeEmail(email);
    for (const user of this.users.values()) if (normalizeEmail(user.email) === wanted) return user;
    return null;
  }

  /** Adds a user with the given password (tests create their own accounts this way). */
  createUser({ password, ...fields }) {
    const id = this.nextUserId++;
    const user = {
      id,
      full_name: "",
      role: "member",
      is_owner: false,
      is_foreman: false,
      permissions: null,
      must_change_password: false,
      legal_acceptance_required: false,
      profile_photo_url: null,
      ...fields,
      password_hash: hashPassword(password ?? this.demoPassword),
    };
    this.users.set(id, user);
    return user;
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

  // Tokens -----------------------------------------------------------------

  issueToken(user) {
    return this.tokens.issue(user.id);
  }

  userForToken(token) {
    const id = this.tokens.userIdFor(token);
    return id === null ? null : this.users.get(id) ?? null;
  }

  revokeToken(token) {
    return this.tokens.revoke(token);
  }

  // Feature data -----------------------------------------------------------

  /** A feature's own collection, created by `create` on first use and dropped on reset. */
  collection(name, create = () => new Map()) {
    if (!this.collections.has(name)) this.collections.set(name, create());
    return this.collections.get(name);
  }
}

export function createStore(options) {
  return new Store(options);
}
