// Session routes beside sign-in: legal acceptance, logout and the analytics
// events endpoint, plus test-only controls to create accounts in a chosen
// state, revoke a user's tokens and read back the analytics events received.
import { withUser } from "../auth.mjs";
import { objectBody, sendJson, sendNoContent, sendValidationError } from "../http.mjs";
import { CURRENT_LEGAL_VERSIONS } from "../store/index.mjs";

export const LEGAL_ACCEPTANCE_REQUIRED_CODE = "legal_acceptance_required";
const ANALYTICS_COLLECTION = "analytics-events";
const MAX_EVENT_BYTES = 64 * 1024;

/** The 428 answer the service gives while a user has agreements to accept. */
export function legalAcceptanceRequiredDetail() {
  return { code: LEGAL_ACCEPTANCE_REQUIRED_CODE, required_versions: { ...CURRENT_LEGAL_VERSIONS } };
}

function analyticsLog(store) {
  return store.collection(ANALYTICS_COLLECTION, () => ({ deliveries: [], eventIds: new Set() }));
}

function missingFields(input, fields, type = "string") {
  return fields
    .filter((key) => typeof input?.[key] !== type || input[key] === "")
    .map((key) => ({ loc: ["body", key], type: "missing", msg: "Field required" }));
}

export function register(router, store, { testControls = false } = {}) {
  router.add(
    "POST",
    "/auth/legal-acceptance",
    withUser(store, ({ res, body, user }) => {
      const input = objectBody(body);
      const errors = [
        ...missingFields(input, ["terms_version", "privacy_version", "eula_version"]),
        ...["terms_accepted", "privacy_accepted", "eula_accepted"]
          .filter((key) => input?.[key] !== true)
          .map((key) => ({ loc: ["body", key], type: "value_error", msg: "Value error, must be accepted" })),
      ];
      if (errors.length > 0) return sendValidationError(res, errors);
      const current =
        input.terms_version === CURRENT_LEGAL_VERSIONS.terms &&
        input.privacy_version === CURRENT_LEGAL_VERSIONS.privacy &&
        input.eula_version === CURRENT_LEGAL_VERSIONS.eula;
      // Accepting superseded versions changes nothing: the current ones are still owed.
      if (!current) return sendJson(res, 428, { detail: legalAcceptanceRequiredDetail() });
      Object.assign(user, {
        terms_version: input.terms_version,
        privacy_version: input.privacy_version,
        eula_version: input.eula_version,
        legal_acceptance_required: false,
      });
      sendJson(res, 200, store.publicUser(user));
    }),
  );

  router.add(
    "POST",
    "/auth/logout",
    withUser(store, ({ res, token }) => {
      store.revokeToken(token);
      sendNoContent(res);
    }),
  );

  // Public: sent as JSON by the interface, or as the same JSON in a text/plain
  // beacon. An event delivered twice (beacon and its keepalive companion) is
  // accepted both times and counted once.
  router.add("POST", "/analytics/events", ({ req, res, body }) => {
    const input = objectBody(body);
    if (Number(req.headers["content-length"] ?? 0) > MAX_EVENT_BYTES) {
      return sendJson(res, 413, { detail: "Event too large." });
    }
    const errors = missingFields(input, ["event_type", "event_id"]);
    if (input && input.properties !== undefined && (typeof input.properties !== "object" || input.properties === null)) {
      errors.push({ loc: ["body", "properties"], type: "dict_type", msg: "Input should be a valid dictionary" });
    }
    if (errors.length > 0) return sendValidationError(res, errors);
    const log = analyticsLog(store);
    const duplicate = log.eventIds.has(input.event_id);
    log.eventIds.add(input.event_id);
    log.deliveries.push({
      received_at: new Date().toISOString(),
      content_type: req.headers["content-type"] ?? null,
      duplicate,
      event: input,
    });
    sendJson(res, 202, { accepted: true, duplicate });
  });

  if (!testControls) return;

  // Test-only: every delivery received, oldest first.
  router.add("GET", "/__test__/analytics/events", ({ res }) => {
    sendJson(res, 200, analyticsLog(store).deliveries);
  });

  // Test-only: an account in a chosen state (unverified, temporary password, agreements owed).
  router.add("POST", "/__test__/accounts", ({ res, body }) => {
    const input = objectBody(body);
    const errors = missingFields(input, ["email", "password"]);
    if (errors.length > 0) return sendValidationError(res, errors);
    if (store.findUserByEmail(input.email)) return sendJson(res, 409, { detail: "An account with this email already exists." });
    const { email, password, ...fields } = input;
    // An account that owes acceptance is shown the current versions to accept.
    const user = store.createUser({
      email,
      password,
      full_name: "Test User",
      role: "admin",
      is_owner: true,
      email_verified: true,
      terms_version: CURRENT_LEGAL_VERSIONS.terms,
      privacy_version: CURRENT_LEGAL_VERSIONS.privacy,
      eula_version: CURRENT_LEGAL_VERSIONS.eula,
      ...fields,
    });
    sendJson(res, 201, store.publicUser(user));
  });

  // Test-only: every token of the user stops working (401 from then on).
  router.add("POST", "/__test__/accounts/revoke-tokens", ({ res, body }) => {
    const user = store.findUserByEmail(objectBody(body)?.email);
    if (!user) return sendJson(res, 404, { detail: "Not found" });
    store.tokens.revokeAllFor(user.id);
    sendNoContent(res);
  });
}
