// The signed-in session: refresh, password change, legal acceptance and sign-out.
import { HttpError, noContent, reply } from "../../http.mjs";
import { CURRENT_LEGAL_VERSIONS } from "../../store/index.mjs";
import { t } from "../../validation.mjs";
import { passwordProblem } from "./passwordRules.mjs";

export const LEGAL_ACCEPTANCE_REQUIRED_CODE = "legal_acceptance_required";

/** The 428 answer the service gives while a user has agreements to accept. */
export function legalAcceptanceRequiredDetail() {
  return { code: LEGAL_ACCEPTANCE_REQUIRED_CODE, required_versions: { ...CURRENT_LEGAL_VERSIONS } };
}

const accepted = () => t.enum([true], { required: true, message: "must be accepted" });

const PASSWORD_CHANGE = {
  current_password: t.string({ required: true }),
  new_password: t.string({ required: true }),
  confirm_new_password: t.string({ required: true }),
};

const LEGAL_ACCEPTANCE = {
  terms_version: t.string({ required: true }),
  privacy_version: t.string({ required: true }),
  eula_version: t.string({ required: true }),
  terms_accepted: accepted(),
  privacy_accepted: accepted(),
  eula_accepted: accepted(),
};

export const routes = [
  {
    method: "POST",
    path: "/auth/refresh",
    access: "user",
    // The new token replaces the one it was asked with: that one ends here.
    handler({ store, user, token }) {
      const refreshed = store.issueToken(user);
      store.revokeToken(token);
      return { access_token: refreshed, token_type: "bearer" };
    },
  },
  {
    method: "POST",
    path: "/auth/change-password",
    access: "user",
    body: PASSWORD_CHANGE,
    handler({ store, user, input }) {
      if (!store.checkPassword(user, input.current_password)) throw new HttpError(400, "Current password is incorrect.");
      if (input.new_password !== input.confirm_new_password) throw new HttpError(400, "New passwords do not match.");
      if (input.new_password === input.current_password)
        throw new HttpError(400, "Choose a new password that differs from the current one.");
      const problem = passwordProblem(input.new_password);
      if (problem) throw new HttpError(400, problem);
      store.setPassword(user, input.new_password);
      user.must_change_password = false;
      store.tokens.revokeAllFor(user.id);
      return noContent();
    },
  },
  {
    method: "POST",
    path: "/auth/legal-acceptance",
    access: "user",
    body: LEGAL_ACCEPTANCE,
    handler({ store, user, input }) {
      const current =
        input.terms_version === CURRENT_LEGAL_VERSIONS.terms &&
        input.privacy_version === CURRENT_LEGAL_VERSIONS.privacy &&
        input.eula_version === CURRENT_LEGAL_VERSIONS.eula;
      // Accepting superseded versions changes nothing: the current ones are still owed.
      if (!current) return reply(428, { detail: legalAcceptanceRequiredDetail() });
      Object.assign(user, {
        terms_version: input.terms_version,
        privacy_version: input.privacy_version,
        eula_version: input.eula_version,
        terms_accepted_at: store.now().toISOString(),
        legal_acceptance_required: false,
      });
      return store.publicUser(user);
    },
  },
  {
    method: "POST",
    path: "/auth/logout",
    access: "user",
    handler({ store, token }) {
      store.revokeToken(token);
      return noContent();
    },
  },
];
