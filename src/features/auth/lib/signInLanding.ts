/** Where the sign-in page sends a signed-in user. */
import type { CurrentUser } from "@/lib/currentUser";

export const CUSTOMER_HOME = "/app";
export const OPERATOR_HOME = "/console";

/**
 * An accepted return path first; otherwise the console for an operator (who belongs to no customer,
 * so every customer page would only be refused) and the customer application for everyone else,
 * also when the user could not be read: the guard of /app then deals with that.
 */
export function signInLanding(returnTo: string | null, user: Pick<CurrentUser, "is_operator"> | undefined): string {
  if (returnTo !== null) return returnTo;
  return user?.is_operator === true ? OPERATOR_HOME : CUSTOMER_HOME;
}
