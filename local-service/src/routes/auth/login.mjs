// Password sign-in and the current user.
import { HttpError } from "../../http.mjs";
import { t } from "../../validation.mjs";
import { refuseSuspended } from "../../access.mjs";

export const INVALID_CREDENTIALS = "Invalid email or password.";
export const EMAIL_NOT_VERIFIED = "Please verify your email before signing in.";
export const ACCESS_REMOVED = "Your access to this workspace has been removed.";

const CREDENTIALS = { email: t.string({ required: true, min: 1 }), password: t.string({ required: true, min: 1 }) };

export const routes = [
  {
    method: "POST",
    path: "/auth/login",
    access: "public",
    body: CREDENTIALS,
    handler({ store, input }) {
      const user = store.authenticate(input.email, input.password);
      if (!user) throw new HttpError(401, INVALID_CREDENTIALS);
      // Accounts created by sign-up sign in only once their address is confirmed.
      if (user.email_verified === false) throw new HttpError(403, EMAIL_NOT_VERIFIED);
      if (user.is_active === false) throw new HttpError(403, ACCESS_REMOVED);
      refuseSuspended(store, user);
      return { access_token: store.issueToken(user), token_type: "bearer" };
    },
  },
  {
    method: "GET",
    path: "/auth/me",
    access: "user",
    handler: ({ store, user }) => store.publicUser(user),
  },
];
