// Bearer tokens: random, opaque, mapped to the user they were issued to.
import { randomBytes } from "node:crypto";

export class TokenRegistry {
  constructor() {
    this.byToken = new Map();
  }

  issue(userId) {
    const token = randomBytes(32).toString("base64url");
    this.byToken.set(token, { userId, issuedAt: Date.now() });
    return token;
  }

  /** The user id for a token, or null when the token is unknown or revoked. */
  userIdFor(token) {
    if (typeof token !== "string" || !token) return null;
    return this.byToken.get(token)?.userId ?? null;
  }

  revoke(token) {
    return this.byToken.delete(token);
  }

  revokeAllFor(userId) {
    for (const [token, entry] of this.byToken) if (entry.userId === userId) this.byToken.delete(token);
  }
}
