/**
 * Signing out of the page is always the same three steps: end the shell's
 * session, clear the token, clear the whole query cache. The last two never
 * wait for (or depend on) the first, so a shell that cannot end its session
 * still leaves the page signed out.
 */
import type { QueryClient } from "@tanstack/react-query";
import { useAuthStore } from "../../../lib/tokenStore";
import { endNativeSession } from "./nativeSession";

/** Resolves once the shell has answered; never rejects. */
export function signOutOfSession(queryClient: QueryClient): Promise<void> {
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
