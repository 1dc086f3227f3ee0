// Sign-up: a new account in a customer of its own, unverified until the link
// mailed to it is opened.
import { HttpError, created } from "../../http.mjs";
import { CURRENT_LEGAL_VERSIONS } from "../../store/index.mjs";
import { t, validationFailure, missingField } from "../../validation.mjs";
import { INVALID_LINK, issueLink, openLink } from "./accountMail.mjs";
import { passwordProblem } from "./passwordRules.mjs";

const ACCOUNT_LINK_HEADER = "x-velmora-account-link";
const CHECK_EMAIL = { message: "Check your email to continue." };

const accepted = () => t.enum([true], { required: true, message: "must be accepted" });
const current = (version) => t.enum([version], { required: true, message: "accept the current version" });

const REGISTRATION = {
  full_name: t.string({ required: true, trim: true, max: 255 }),
  company_name: t.string({ required: true, trim: true, max: 255 }),
  email: t.string({ required: true, trim: true, email: true }),
  phone_number: t.string({ required: true, min: 7, max: 32, message: "Use 7 to 32 characters." }),
  password: t.string({ required: true }),
  terms_accepted: accepted(),
  privacy_accepted: accepted(),
  eula_accepted: accepted(),
  terms_version: current(CURRENT_LEGAL_VERSIONS.terms),
  privacy_version: current(CURRENT_LEGAL_VERSIONS.privacy),
  eula_version: current(CURRENT_LEGAL_VERSIONS.eula),
  native_verification_flow: t.string({ nullable: true }),
};

export const routes = [
  {
    method: "POST",
    path: "/auth/register",
    access: "public",
    body: REGISTRATION,
    handler({ store, input }) {
      const problem = passwordProblem(input.password);
      if (problem) throw new HttpError(400, problem);
      // The answer never tells whether the address already has an account.
      if (store.findUserByEmail(input.email)) return created(CHECK_EMAIL);
      const user = store.createUser({
        email: input.email,
        password: input.password,
        full_name: input.full_name,
        company_name: input.company_name,
        phone_number: input.phone_number,
        role: "admin",
        is_owner: true,
        email_verified: false,
        terms_version: input.terms_version,
        privacy_version: input.privacy_version,
        eula_version: input.eula_version,
      });
      issueLink(store, user, "verify-email", "/verify-email", { nativeFlow: input.native_verification_flow ?? null });
      return created(CHECK_EMAIL);
    },
  },
  {
    method: "POST",
    path: "/auth/verify-email",
    access: "public",
    body: { token: t.string(), native_handoff: t.boolean() },
    handler({ req, store, input }) {
      // An account-link request without a token would be matched to the account window's own
      // session; the stand-in has none, so it is refused like an unknown link.
      if (!input.token && req.headers[ACCOUNT_LINK_HEADER] !== "1") {
        throw validationFailure([missingField(["body", "token"])]);
      }
      const opened = openLink(store, input.token, ["verify-email"]);
      if (!opened) throw new HttpError(400, INVALID_LINK);
      opened.link.used = true;
      opened.user.email_verified = true;
      const customer = store.customerOf(opened.user);
      if (customer && customer.email_verified_at === null) customer.email_verified_at = store.now().toISOString();
      if (input.native_handoff === true) {
        // The desktop application signs in on its own; no session is handed to the page.
        return { message: "Your email is verified.", redirect_to: "/login" };
      }
      return { access_token: store.issueToken(opened.user), token_type: "bearer", redirect_to: "/app" };
    },
  },
];
