/**
 * Readers of the calendar-provider OAuth state token: dot-separated parts whose
 * second part is base64url-encoded JSON. No signature is checked here; the
 * service checks the token when the connection is completed.
 */
import { parseJsonObject } from "../jsonObject";

export type OAuthProvider = "google" | "microsoft";
export type OAuthReturnClient = "web" | "android";

export function readOAuthStatePayload(token: string | null | undefined): Record<string, unknown> | null {
  const part = typeof token === "string" ? token.split(".")[1] : undefined;
  if (!part) return null;
  try {
    const base64 = part.replace(/-/g, "+").replace(/_/g, "/");
    const padded = base64 + "=".repeat((4 - (base64.length % 4)) % 4);
    return parseJsonObject(atob(padded));
  } catch {
    return null;
  }
}

export function readOAuthStateProvider(token: string | null | undefined): OAuthProvider | null {
  const provider = readOAuthStatePayload(token)?.provider;
  return provider === "google" || provider === "microsoft" ? provider : null;
}

export function readOAuthReturnClient(token: string | null | undefined): OAuthReturnClient | null {
  const client = readOAuthStatePayload(token)?.return_client;
  return client === "web" || client === "android" ? client : null;
}
