// Bearer-token checks as the real service makes them: a request without a
// known token gets 401 and never reaches the route.
import { sendJson } from "./http.mjs";

export const NOT_AUTHENTICATED = "Not authenticated";

/** The token of an "Authorization: Bearer <token>" header, or null. */
export function bearerToken(req) {
  const header = req.headers.authorization;
  if (typeof header !== "string") return null;
  const match = /^Bearer\s+(\S+)\s*$/i.exec(header);
  return match ? match[1] : null;
}

/**
 * Wraps a hand-written route handler so that it runs only for a signed-in
 * user; declarative routes use `access` instead.
 */
export function withUser(store, handler) {
  return async (context) => {
    const token = bearerToken(context.req);
    const user = token ? store.userForToken(token) : null;
    if (!user) {
      sendJson(context.res, 401, { detail: NOT_AUTHENTICATED }, { "WWW-Authenticate": "Bearer" });
      return;
    }
    await handler({ ...context, user, token });
  };
}
