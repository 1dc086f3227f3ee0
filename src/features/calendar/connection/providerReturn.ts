/** The parameters a provider's sign-in sends the calendar page back with. */
import { readOAuthStateProvider } from "@/lib/mobile/oauthState";
import type { CalendarProviderWord } from "@/records/calendar";

export interface ProviderReturn {
  provider: CalendarProviderWord;
  state: string;
  code: string | null;
  error: string | null;
}

/** The query string's parameters, or, when it is empty, the fragment's. */
export function providerReturnParams(search: string, hash: string): URLSearchParams {
  const query = search.replace(/^\?/, "");
  return new URLSearchParams(query !== "" ? query : hash.replace(/^#/, ""));
}

/** A return to act on: a state naming a provider, with a code or an error; else null. */
export function readProviderReturn(search: string, hash: string): ProviderReturn | null {
  const params = providerReturnParams(search, hash);
  const state = params.get("state");
  const provider = readOAuthStateProvider(state);
  const code = params.get("code");
  const error = params.get("error");
  if (!state || !provider || (code === null && error === null)) return null;
  return { provider, state, code, error };
}

export function providerTitle(provider: CalendarProviderWord): string {
  return provider === "google" ? "Google" : "Microsoft";
}

export function providerReturnErrorMessage(provider: CalendarProviderWord, error: string): string {
  const name = providerTitle(provider);
  return error === "access_denied"
    ? `${name} Calendar connection was canceled. Your event draft is still open.`
    : `${name} Calendar could not be connected. Your event draft is still open.`;
}
