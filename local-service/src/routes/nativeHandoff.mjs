// Browser hand-off sign-in: a signed-in browser creates an intent, the desktop
// application registers its code challenge for it, the browser authorises it,
// and the desktop application exchanges its verifier for a session token.
import { createHash, randomBytes } from "node:crypto";
import { withUser } from "../auth.mjs";
import { objectBody, sendJson } from "../http.mjs";

export const INTENT_LIFETIME_MS = 10 * 60 * 1000;
const CHALLENGE_PATTERN = /^[A-Za-z0-9_-]{43}$/;
const PENDING = new Set(["created", "native_registered", "authorized"]);

/** base64url(SHA-256(verifier)), unpadded: the S256 code challenge. */
export function s256Challenge(verifier) {
  return createHash("sha256").update(verifier, "utf8").digest("base64url");
}

function intents(store) {
  return store.collection("nativeHandoffIntents");
}

function textFields(body, names) {
  const input = objectBody(body);
  if (!input) return null;
  for (const name of names) if (typeof input[name] !== "string" || !input[name]) return null;
  return input;
}

function badRequest(res) {
  sendJson(res, 400, { detail: "The hand-off request is not valid." });
}

// The intent named in the body, with its expiry applied; answers the refusal itself.
function findIntent(store, res, intentId, { now = Date.now() } = {}) {
  const intent = intents(store).get(intentId);
  if (!intent) {
    sendJson(res, 404, { detail: "This sign-in request was not found." });
    return null;
  }
  if (PENDING.has(intent.status) && now >= intent.expiresAt) intent.status = "expired";
  return intent;
}

function secondsLeft(intent) {
  return Math.max(0, Math.round((intent.expiresAt - Date.now()) / 1000));
}

export function register(router, store) {
  // Browser side: only a signed-in browser can create, watch and authorise an intent.
  router.add(
    "POST",
    "/auth/native-handoff/intents",
    withUser(store, ({ res, user }) => {
      const intentId = randomBytes(32).toString("base64url");
      const intent = {
        intentId,
        userId: user.id,
        status: "created",
        state: null,
        codeChallenge: null,
        expiresAt: Date.now() + INTENT_LIFETIME_MS,
      };
      intents(store).set(intentId, intent);
      sendJson(res, 201, { intent_id: intentId, status: intent.status, expires_in: secondsLeft(intent) });
    }),
  );

  const ownIntent = (handler) =>
    withUser(store, ({ res, body, user }) => {
      const input = textFields(body, ["intent_id"]);
      if (!input) return badRequest(res);
      const intent = findIntent(store, res, input.intent_id);
      if (!intent) return;
      if (intent.userId !== user.id) return sendJson(res, 404, { detail: "This sign-in request was not found." });
      handler({ res, intent });
    });

  router.add(
    "POST",
    "/auth/native-handoff/browser-status",
    ownIntent(({ res, intent }) => sendJson(res, 200, { status: intent.status, expires_in: secondsLeft(intent) })),
  );

  router.add(
    "POST",
    "/auth/native-handoff/authorize",
    ownIntent(({ res, intent }) => {
      if (intent.status === "created") {
        return sendJson(res, 409, { detail: "The desktop application has not picked up this sign-in yet." });
      }
      if (intent.status === "native_registered") intent.status = "authorized";
      sendJson(res, 200, { status: intent.status, expires_in: secondsLeft(intent) });
    }),
  );

  // Native side: no bearer token; the state and the proof key tie the steps together.
  router.add("POST", "/auth/native-handoff/register", ({ res, body }) => {
    const input = textFields(body, ["code_challenge", "intent_id", "state"]);
    if (!input || !CHALLENGE_PATTERN.test(input.code_challenge)) return badRequest(res);
    const intent = findIntent(store, res, input.intent_id);
    if (!intent) return;
    if (intent.status === "expired") return sendJson(res, 410, { detail: "This sign-in request has expired." });
    if (intent.status === "created") {
      intent.state = input.state;
      intent.codeChallenge = input.code_challenge;
      intent.status = "native_registered";
    } else if (intent.state !== input.state || intent.codeChallenge !== input.code_challenge) {
      return sendJson(res, 409, { detail: "This sign-in request belongs to another application." });
    }
    sendJson(res, 200, { status: intent.status });
  });

  router.add("POST", "/auth/native-handoff/status", ({ res, body }) => {
    const input = textFields(body, ["intent_id", "state"]);
    if (!input) return badRequest(res);
    const intent = findIntent(store, res, input.intent_id);
    if (!intent) return;
    if (intent.state !== input.state) return sendJson(res, 403, { detail: "This sign-in request belongs to another application." });
    sendJson(res, 200, { status: intent.status, expires_in: secondsLeft(intent) });
  });

  router.add("POST", "/auth/native-handoff/exchange", ({ res, body }) => {
    const input = textFields(body, ["code_verifier", "intent_id", "state"]);
    if (!input) return badRequest(res);
    const intent = findIntent(store, res, input.intent_id);
    if (!intent) return;
    if (intent.state !== input.state) return sendJson(res, 403, { detail: "This sign-in request belongs to another application." });
    if (intent.status === "expired") return sendJson(res, 410, { detail: "This sign-in request has expired." });
    if (intent.status !== "authorized") return sendJson(res, 409, { detail: "This sign-in request is not authorised." });
    if (s256Challenge(input.code_verifier) !== intent.codeChallenge) {
      return sendJson(res, 400, { detail: "The proof key does not match." });
    }
    const user = store.users.get(intent.userId);
    if (!user) return sendJson(res, 410, { detail: "This sign-in request has expired." });
    intent.status = "exchanged";
    sendJson(res, 200, { access_token: store.issueToken(user), token_type: "bearer" });
  });
}
