/**
 * Signing out of the page is always the same three steps: end the shell's
 * session, clear the token, clear the whole query cache. The last two never
 * wait for (or depend on) the first, so a shell that cannot end its session
 * still leaves the page signed out.
 */
import type { QueryClient } from "@tanstack/react-query";
import { useAuthStore } from "../../../lib/tokenStore";
import { endNativeSession } from "./nativeSession";

// Where the page goes once signed out, when the sign-out chose it (the password change
// lands on the sign-in page with its notice). The sign-in guard around the page follows it
// instead of its own redirect, which would otherwise win the race to the sign-in page.
let destination: string | null = null;

/** The place the last sign-out asked to land on, if any. */
export function signOutDestination(): string | null {
  return destination;
}

/** Forgotten once a signed-in page is shown again. */
export function forgetSignOutDestination(): void {
  destination = null;
}

/** Resolves once the shell has answered; never rejects. */
export function signOutOfSession(queryClient: QueryClient, landOn: string | null = null): Promise<void> {
  destination = landOn;
  let ending: Promise<void>;
  try {
    ending = endNativeSession();
  } catch (error) {
    ending = Promise.reject(error);
  }
  useAuthStore.getState().clearToken();
  queryClient.clear();
  return ending.catch((error: unknown) => {
    console.warn("VELMORA could not end the native session.", error);
  });
}
