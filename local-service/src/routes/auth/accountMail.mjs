// The account links the service e-mails (verification, reset, recovery). The
// stand-in keeps them in an outbox that tests read back through /__test__/mail,
// and without the test controls prints each one on its console.
import { randomBytes } from "node:crypto";
import { normalizeEmail } from "../../store/index.mjs";

export const INVALID_LINK = "This link is invalid or has expired. Request a new one.";
export const LINK_TTL_MS = 24 * 60 * 60 * 1000;

export function accountMail(store) {
  return store.collection("account-mail", () => ({ outbox: [], links: new Map() }));
}

export function issueLink(store, user, kind, path, extra = {}) {
  const mail = accountMail(store);
  const token = randomBytes(24).toString("base64url");
  const now = store.now();
  mail.links.set(token, { kind, userId: user.id, expiresAt: now.getTime() + LINK_TTL_MS, used: false, ...extra });
  const message = { to: normalizeEmail(user.email), kind, link: `${path}?token=${token}`, token, sent_at: now.toISOString() };
  mail.outbox.push(message);
  // Nothing sends e-mail here: a server without test controls shows the link on its console.
  store.deliverMail?.(message);
  return token;
}

/** The unused, unexpired link of one of the given kinds, with its user, or null. */
export function openLink(store, token, kinds) {
  if (typeof token !== "string" || !token) return null;
  const link = accountMail(store).links.get(token);
  if (!link || link.used || link.expiresAt < store.now().getTime() || !kinds.includes(link.kind)) return null;
  const user = store.users.get(link.userId);
  return user ? { link, user } : null;
}
