// Account access as the service runs it: registration, e-mail verification,
// link requests (reset, recovery, verification), password reset, session
// refresh and password change. Links go to an outbox instead of e-mail; with
// the test controls, tests read them back from /__test__/mail.
import { randomBytes } from "node:crypto";
import { withUser } from "../auth.mjs";
import { objectBody, sendJson, sendNoContent, sendValidationError } from "../http.mjs";
import { CURRENT_LEGAL_VERSIONS, normalizeEmail } from "../store/index.mjs";

export const COMPROMISED_PASSWORD = "Choose a different password. This password is known to be compromised or too common.";
export const INVALID_LINK = "This link is invalid or has expired. Request a new one.";
export const LINK_TTL_MS = 24 * 60 * 60 * 1000;
const ACCOUNT_LINK_HEADER = "x-velmora-account-link";

// A small stand-in for the breached-password list the service consults.
const COMMON_PASSWORDS = new Set([
  "password",
  "password1",
  "password123",
  "12345678",
  "123456789",
  "qwerty123",
  "letmein123",
  "iloveyou1",
  "welcome123",
  "velmora123",
]);

const LINK_MESSAGES = {
  "forgot-password": "If an eligible account matches that email, we’ve sent a secure password reset link.",
  "recover-account": "If an eligible account matches that email, we’ve sent a secure account recovery link.",
  "verification-email": "If that email belongs to an unverified account, we’ve sent a fresh verification link.",
};

const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

function accountMail(store) {
  return store.collection("account-mail", () => ({ outbox: [], links: new Map() }));
}

/** The reason a new password is refused, or null when it is acceptable. */
export function passwordProblem(password) {
  if (typeof password !== "string" || password.length < 8) return "Password must be at least 8 characters.";
  if (password.length > 1024) return "Password must be at most 1,024 characters.";
  if (!/\p{L}/u.test(password)) return "Password must include at least one letter.";
  if (COMMON_PASSWORDS.has(password.toLowerCase())) return COMPROMISED_PASSWORD;
  return null;
}

function fieldError(field, msg, type = "value_error") {
  return { loc: ["body", field], type, msg };
}

function registrationErrors(input) {
  if (!input) return [fieldError("body", "A JSON object is required.", "model_type")];
  const errors = [];
  const text = (key) => (typeof input[key] === "string" ? input[key] : "");
  for (const key of ["full_name", "company_name"]) {
    if (!text(key).trim()) errors.push(fieldError(key, "Field required", "missing"));
    else if (text(key).length > 255) errors.push(fieldError(key, "Use at most 255 characters."));
  }
  if (!text("email")) errors.push(fieldError("email", "Field required", "missing"));
  else if (!EMAIL_PATTERN.test(text("email").trim())) errors.push(fieldError("email", "Enter a valid email address."));
  const phone = text("phone_number");
  if (!phone) errors.push(fieldError("phone_number", "Field required", "missing"));
  else if (phone.length < 7 || phone.length > 32) errors.push(fieldError("phone_number", "Use 7 to 32 characters."));
  if (!text("password")) errors.push(fieldError("password", "Field required", "missing"));
  for (const key of ["terms_accepted", "privacy_accepted", "eula_accepted"]) {
    if (input[key] !== true) errors.push(fieldError(key, "Value error, must be accepted"));
  }
  const versions = { terms_version: "terms", privacy_version: "privacy", eula_version: "eula" };
  for (const [key, name] of Object.entries(versions)) {
    if (input[key] !== CURRENT_LEGAL_VERSIONS[name]) errors.push(fieldError(key, "Value error, accept the current version"));
  }
  return errors;
}

function issueLink(store, user, kind, path, extra = {}) {
  const mail = accountMail(store);
  const token = randomBytes(24).toString("base64url");
  mail.links.set(token, { kind, userId: user.id, expiresAt: Date.now() + LINK_TTL_MS, used: false, ...extra });
  mail.outbox.push({ to: normalizeEmail(user.email), kind, link: `${path}?token=${token}`, token, sent_at: new Date().toISOString() });
  return token;
}

/** The unused, unexpired link of one of the given kinds, or null. */
function openLink(store, token, kinds) {
  if (typeof token !== "string" || !token) return null;
  const link = accountMail(store).links.get(token);
  if (!link || link.used || link.expiresAt < Date.now() || !kinds.includes(link.kind)) return null;
  const user = store.users.get(link.userId);
  return user ? { link, user } : null;
}

export function register(router, store, { testControls = false } = {}) {
  router.add("POST", "/auth/register", ({ res, body }) => {
    const input = objectBody(body);
    const errors = registrationErrors(input);
    if (errors.length > 0) return sendValidationError(res, errors);
    const problem = passwordProblem(input.password);
    if (problem) return sendJson(res, 400, { detail: problem });
    const email = input.email.trim();
    // The answer never tells whether the address already has an account.
    if (store.findUserByEmail(email)) return sendJson(res, 201, { message: "Check your email to continue." });
    const user = store.createUser({
      email,
      password: input.password,
      full_name: input.full_name.trim(),
      company_name: input.company_name.trim(),
      phone_number: input.phone_number,
      role: "admin",
      is_owner: true,
      email_verified: false,
      terms_version: input.terms_version,
      privacy_version: input.privacy_version,
      eula_version: input.eula_version,
    });
    const flow = typeof input.native_verification_flow === "string" ? input.native_verification_flow : null;
    issueLink(store, user, "verify-email", "/verify-email", { nativeFlow: flow });
    sendJson(res, 201, { message: "Check your email to continue." });
  });

  router.add("POST", "/auth/verify-email", ({ req, res, body }) => {
    const input = objectBody(body);
    const token = typeof input?.token === "string" ? input.token : "";
    // An account-link request without a token would be matched to the account window's own
    // session; the stand-in has none, so it is refused like an unknown link.
    if (!token && req.headers[ACCOUNT_LINK_HEADER] !== "1") {
      return sendValidationError(res, [fieldError("token", "Field required", "missing")]);
    }
    const opened = openLink(store, token, ["verify-email"]);
    if (!opened) return sendJson(res, 400, { detail: INVALID_LINK });
    opened.link.used = true;
    opened.user.email_verified = true;
    if (input.native_handoff === true) {
      // The desktop application signs in on its own; no session is handed to the page.
      return sendJson(res, 200, { message: "Your email is verified.", redirect_to: "/login" });
    }
    sendJson(res, 200, { access_token: store.issueToken(opened.user), token_type: "bearer", redirect_to: "/app" });
  });

  for (const mode of Object.keys(LINK_MESSAGES)) {
    router.add("POST", `/auth/${mode}`, ({ res, body }) => {
      const email = objectBody(body)?.email;
      if (typeof email !== "string" || !email) return sendValidationError(res, [fieldError("email", "Field required", "missing")]);
      if (!EMAIL_PATTERN.test(email.trim())) return sendValidationError(res, [fieldError("email", "Enter a valid email address.")]);
      const user = store.findUserByEmail(email);
      if (user && mode === "verification-email" && user.email_verified === false) {
        issueLink(store, user, "verify-email", "/verify-email");
      } else if (user && mode === "forgot-password") {
        issueLink(store, user, "reset-password", "/reset-password");
      } else if (user && mode === "recover-account") {
        issueLink(store, user, "recover-account", "/reset-password");
      }
      sendJson(res, 200, { message: LINK_MESSAGES[mode] });
    });
  }

  router.add("POST", "/auth/reset-password", ({ res, body }) => {
    const input = objectBody(body);
    const opened = openLink(store, input?.token, ["reset-password", "recover-account"]);
    if (!opened) return sendJson(res, 400, { detail: INVALID_LINK });
    if (input.password !== input.confirm_password) return sendJson(res, 400, { detail: "Passwords do not match." });
    const problem = passwordProblem(input.password);
    if (problem) return sendJson(res, 400, { detail: problem });
    opened.link.used = true;
    store.setPassword(opened.user, input.password);
    opened.user.must_change_password = false;
    // Whoever held the old password loses every session with it.
    store.tokens.revokeAllFor(opened.user.id);
    sendJson(res, 200, { message: "Your password has been updated. Sign in with your new password." });
  });

  router.add(
    "POST",
    "/auth/refresh",
    withUser(store, ({ res, user }) => {
      // The earlier token stays valid: another tab of the same session may still hold it.
      sendJson(res, 200, { access_token: store.issueToken(user), token_type: "bearer" });
    }),
  );

  router.add(
    "POST",
    "/auth/change-password",
    withUser(store, ({ res, body, user }) => {
      const input = objectBody(body);
      const fields = ["current_password", "new_password", "confirm_new_password"];
      const missing = fields.filter((key) => typeof input?.[key] !== "string" || input[key] === "");
      if (missing.length > 0) return sendValidationError(res, missing.map((key) => fieldError(key, "Field required", "missing")));
      if (!store.checkPassword(user, input.current_password)) return sendJson(res, 400, { detail: "Current password is incorrect." });
      if (input.new_password !== input.confirm_new_password) return sendJson(res, 400, { detail: "New passwords do not match." });
      if (input.new_password === input.current_password) {
        return sendJson(res, 400, { detail: "Choose a new password that differs from the current one." });
      }
      const problem = passwordProblem(input.new_password);
      if (problem) return sendJson(res, 400, { detail: problem });
      store.setPassword(user, input.new_password);
      user.must_change_password = false;
      store.tokens.revokeAllFor(user.id);
      sendNoContent(res);
    }),
  );

  if (!testControls) return;

  // Test-only: the messages sent to an address, oldest first (instead of reading e-mail).
  router.add("GET", "/__test__/mail", ({ res, query }) => {
    const to = normalizeEmail(query.get("to") ?? "");
    const outbox = accountMail(store).outbox;
    sendJson(res, 200, to ? outbox.filter((entry) => entry.to === to) : outbox);
  });
}
