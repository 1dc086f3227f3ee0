// Bearer tokens, shaped like the service's: three dot-separated base64url parts
// whose middle one is JSON naming the user and their customer. The registry, not
// the text, decides whether a token is valid: the parts are random where the
// service's are signed, and a token is mapped to the user it was issued to and
// valid for a limited time on the service clock.
import { randomBytes } from "node:crypto";

const HOUR_MS = 60 * 60 * 1000;
// Long enough that a working day, or a week away, never signs anyone out.
export const DEFAULT_TOKEN_LIFETIME_HOURS = 30 * 24;

/** The lifetime set by VELMORA_TOKEN_LIFETIME_HOURS, else the default; in milliseconds. */
export function tokenLifetimeFromEnvironment(env = process.env) {
  const hours = Number(env.VELMORA_TOKEN_LIFETIME_HOURS);
  return (Number.isFinite(hours) && hours > 0 ? hours : DEFAULT_TOKEN_LIFETIME_HOURS) * HOUR_MS;
}

const HEADER = Buffer.from(JSON.stringify({ alg: "none", typ: "JWT" })).toString("base64url");

function shapedToken(claims) {
  return `${HEADER}.${Buffer.from(JSON.stringify(claims)).toString("base64url")}.${randomBytes(32).toString("base64url")}`;
}

export class TokenRegistry {
  /** `now` gives the service's current time (a Date); `lifetimeMs` how long a token stays valid. */
  constructor({ now = () => new Date(), lifetimeMs = DEFAULT_TOKEN_LIFETIME_HOURS * HOUR_MS } = {}) {
    this.now = now;
    this.lifetimeMs = lifetimeMs;
    this.byToken = new Map();
  }

  /** A new token for the user; `customerId` (null for the operator) travels in its readable part. */
  issue(userId, customerId = null) {
    const token = shapedToken({ sub: userId, customer_id: customerId, jti: randomBytes(8).toString("hex") });
    this.byToken.set(token, { userId, expiresAt: this.now().getTime() + this.lifetimeMs });
    return token;
  }

  /** The user id for a token, or null when the token is unknown, revoked or expired. */
  userIdFor(token) {
    if (typeof token !== "string" || !token) return null;
    const entry = this.byToken.get(token);
    if (!entry) return null;
    if (entry.expiresAt <= this.now().getTime()) {
      this.byToken.delete(token);
      return null;
    }
    return entry.userId;
  }

  revoke(token) {
    return this.byToken.delete(token);
  }

  revokeAllFor(userId) {
    for (const [token, entry] of this.byToken) if (entry.userId === userId) this.byToken.delete(token);
  }
}
