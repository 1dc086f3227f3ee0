// Link requests (reset, recovery, a fresh verification) and the password reset
// a link opens; with the test controls, the outbox of sent links.
import { HttpError } from "../../http.mjs";
import { normalizeEmail } from "../../store/index.mjs";
import { t } from "../../validation.mjs";
import { INVALID_LINK, accountMail, issueLink, openLink } from "./accountMail.mjs";
import { passwordProblem } from "./passwordRules.mjs";

const LINK_REQUESTS = {
  "forgot-password": {
    message: "If an eligible account matches that email, we’ve sent a secure password reset link.",
    send: (store, user) => issueLink(store, user, "reset-password", "/reset-password"),
  },
  "recover-account": {
    message: "If an eligible account matches that email, we’ve sent a secure account recovery link.",
    send: (store, user) => issueLink(store, user, "recover-account", "/reset-password"),
  },
  "verification-email": {
    message: "If that email belongs to an unverified account, we’ve sent a fresh verification link.",
    send: (store, user) => user.email_verified === false && issueLink(store, user, "verify-email", "/verify-email"),
  },
};

export const routes = [
  // Every request gets the same answer, so it never tells whether an account exists.
  ...Object.entries(LINK_REQUESTS).map(([mode, { message, send }]) => ({
    method: "POST",
    path: `/auth/${mode}`,
    access: "public",
    body: { email: t.string({ required: true, trim: true, email: true }) },
    handler({ store, input }) {
      const user = store.findUserByEmail(input.email);
      if (user) send(store, user);
      return { message };
    },
  })),
  {
    method: "POST",
    path: "/auth/reset-password",
    access: "public",
    body: { token: t.any(), password: t.any(), confirm_password: t.any() },
    handler({ store, input }) {
      const opened = openLink(store, input.token, ["reset-password", "recover-account"]);
      if (!opened) throw new HttpError(400, INVALID_LINK);
      if (input.password !== input.confirm_password) throw new HttpError(400, "Passwords do not match.");
      const problem = passwordProblem(input.password);
      if (problem) throw new HttpError(400, problem);
      opened.link.used = true;
      store.setPassword(opened.user, input.password);
      opened.user.must_change_password = false;
      // Whoever held the old password loses every session with it.
      store.tokens.revokeAllFor(opened.user.id);
      return { message: "Your password has been updated. Sign in with your new password." };
    },
  },
];

export const testRoutes = [
  // The messages sent to an address (?to=), oldest first, instead of reading e-mail.
  {
    method: "GET",
    path: "/mail",
    handler({ store, query }) {
      const to = normalizeEmail(query.get("to") ?? "");
      const { outbox } = accountMail(store);
      return to ? outbox.filter((entry) => entry.to === to) : outbox;
    },
  },
];
