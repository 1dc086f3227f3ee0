import { useCurrentUser } from "@/lib/currentUser";
import { signInLanding } from "../lib/signInLanding";

/**
 * The landing of a signed-in user, or null while it is not known (signed out, or the user still
 * being read). Without a return path the user is read first, so that an operator's sign-in never
 * opens a customer page; the read is the one the guard makes anyway, and it keeps the answer.
 */
export function useSignInLanding(signedIn: boolean, returnTo: string | null): string | null {
  const needsUser = signedIn && returnTo === null;
  const user = useCurrentUser({ enabled: needsUser, retry: false });
  if (!signedIn) return null;
  if (!needsUser) return returnTo;
  if (user.isPending) return null;
  return signInLanding(returnTo, user.data);
}
