// Password sign-in and the current user.
import { withUser } from "../auth.mjs";
import { objectBody, sendJson, sendValidationError } from "../http.mjs";

export const INVALID_CREDENTIALS = "Invalid email or password.";
export const EMAIL_NOT_VERIFIED = "Please verify your email before signing in.";

export function register(router, store) {
  router.add("POST", "/auth/login", ({ res, body }) => {
    const input = objectBody(body);
    const missing = ["email", "password"].filter((key) => typeof input?.[key] !== "string" || !input[key]);
    if (missing.length > 0) {
      return sendValidationError(
        res,
        missing.map((key) => ({ loc: ["body", key], type: "missing", msg: "Field required" })),
      );
    }
    const user = store.authenticate(input.email, input.password);
    if (!user) return sendJson(res, 401, { detail: INVALID_CREDENTIALS });
    // Accounts created by sign-up sign in only once their address is confirmed.
    if (user.email_verified === false) return sendJson(res, 403, { detail: EMAIL_NOT_VERIFIED });
    sendJson(res, 200, { access_token: store.issueToken(user), token_type: "bearer" });
  });

  router.add(
    "GET",
    "/auth/me",
    withUser(store, ({ res, user }) => sendJson(res, 200, store.publicUser(user))),
  );
}
