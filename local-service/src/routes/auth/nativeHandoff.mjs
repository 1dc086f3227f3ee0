// Browser hand-off sign-in: a signed-in browser creates an intent, the desktop
// application registers its code challenge for it, the browser authorises it,
// and the desktop application exchanges its verifier for a session token.
import { createHash, randomBytes } from "node:crypto";
import { HttpError, created, objectBody } from "../../http.mjs";
import { refuseSuspended } from "../../access.mjs";

export const INTENT_LIFETIME_MS = 10 * 60 * 1000;
const CHALLENGE_PATTERN = /^[A-Za-z0-9_-]{43}$/;
const PENDING = new Set(["created", "native_registered", "authorized"]);
const NOT_FOUND = "This sign-in request was not found.";
const OTHER_APPLICATION = "This sign-in request belongs to another application.";
const EXPIRED = "This sign-in request has expired.";

/** base64url(SHA-256(verifier)), unpadded: the S256 code challenge. */
export function s256Challenge(verifier) {
  return createHash("sha256").update(verifier, "utf8").digest("base64url");
}

function intents(store) {
  return store.collection("nativeHandoffIntents");
}

// The hand-off answers a malformed request with its own 400, never a field list.
function textFields(body, names) {
  const input = objectBody(body);
  if (!input || names.some((name) => typeof input[name] !== "string" || !input[name])) {
    throw new HttpError(400, "The hand-off request is not valid.");
  }
  return input;
}

// The intent named in the body, with its expiry applied.
function findIntent(store, intentId) {
  const intent = intents(store).get(intentId);
  if (!intent) throw new HttpError(404, NOT_FOUND);
  if (PENDING.has(intent.status) && store.now().getTime() >= intent.expiresAt) intent.status = "expired";
  return intent;
}

function secondsLeft(store, intent) {
  return Math.max(0, Math.round((intent.expiresAt - store.now().getTime()) / 1000));
}

// Browser side: only the signed-in browser that created an intent can watch and authorise it.
function ownIntent({ store, body, user }) {
  const intent = findIntent(store, textFields(body, ["intent_id"]).intent_id);
  if (intent.userId !== user.id) throw new HttpError(404, NOT_FOUND);
  return intent;
}

export const routes = [
  {
    method: "POST",
    path: "/auth/native-handoff/intents",
    access: "user",
    handler({ store, user }) {
      const intentId = randomBytes(32).toString("base64url");
      const intent = {
        intentId,
        userId: user.id,
        status: "created",
        state: null,
        codeChallenge: null,
        expiresAt: store.now().getTime() + INTENT_LIFETIME_MS,
      };
      intents(store).set(intentId, intent);
      return created({ intent_id: intentId, status: intent.status, expires_in: secondsLeft(store, intent) });
    },
  },
  {
    method: "POST",
    path: "/auth/native-handoff/browser-status",
    access: "user",
    handler(context) {
      const intent = ownIntent(context);
      return { status: intent.status, expires_in: secondsLeft(context.store, intent) };
    },
  },
  {
    method: "POST",
    path: "/auth/native-handoff/authorize",
    access: "user",
    handler(context) {
      const intent = ownIntent(context);
      if (intent.status === "created") throw new HttpError(409, "The desktop application has not picked up this sign-in yet.");
      if (intent.status === "native_registered") intent.status = "authorized";
      return { status: intent.status, expires_in: secondsLeft(context.store, intent) };
    },
  },
  // Native side: no bearer token; the state and the proof key tie the steps together.
  {
    method: "POST",
    path: "/auth/native-handoff/register",
    access: "public",
    handler({ store, body }) {
      const input = textFields(body, ["code_challenge", "intent_id", "state"]);
      if (!CHALLENGE_PATTERN.test(input.code_challenge)) throw new HttpError(400, "The hand-off request is not valid.");
      const intent = findIntent(store, input.intent_id);
      if (intent.status === "expired") throw new HttpError(410, EXPIRED);
      if (intent.status === "created") {
        Object.assign(intent, { state: input.state, codeChallenge: input.code_challenge, status: "native_registered" });
      } else if (intent.state !== input.state || intent.codeChallenge !== input.code_challenge) {
        throw new HttpError(409, OTHER_APPLICATION);
      }
      return { status: intent.status };
    },
  },
  {
    method: "POST",
    path: "/auth/native-handoff/status",
    access: "public",
    handler({ store, body }) {
      const input = textFields(body, ["intent_id", "state"]);
      const intent = findIntent(store, input.intent_id);
      if (intent.state !== input.state) throw new HttpError(403, OTHER_APPLICATION);
      return { status: intent.status, expires_in: secondsLeft(store, intent) };
    },
  },
  {
    method: "POST",
    path: "/auth/native-handoff/exchange",
    access: "public",
    handler({ store, body }) {
      const input = textFields(body, ["code_verifier", "intent_id", "state"]);
      const intent = findIntent(store, input.intent_id);
      if (intent.state !== input.state) throw new HttpError(403, OTHER_APPLICATION);
      if (intent.status === "expired") throw new HttpError(410, EXPIRED);
      if (intent.status !== "authorized") throw new HttpError(409, "This sign-in request is not authorised.");
      if (s256Challenge(input.code_verifier) !== intent.codeChallenge) throw new HttpError(400, "The proof key does not match.");
      const user = store.users.get(intent.userId);
      if (!user) throw new HttpError(410, EXPIRED);
      refuseSuspended(store, user);
      intent.status = "exchanged";
      return { access_token: store.issueToken(user), token_type: "bearer" };
    },
  },
];
