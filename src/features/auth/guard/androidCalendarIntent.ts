/**
 * A calendar-provider authorisation that finished in an Android phone's browser
 * is handed back to the Android application through an intent address.
 */
import { isAndroidNative } from "../../../lib/mobile/androidShell";
import { readOAuthReturnClient, readOAuthStateProvider } from "../../../lib/mobile/oauthState";

const MAX_QUERY_LENGTH = 16_384;
const MAX_STATE_LENGTH = 4_096;
const MAX_CODE_LENGTH = 4_096;
const MAX_ERROR_LENGTH = 512;
const INTENT_PREFIX = "intent://calendar/oauth";
const INTENT_SUFFIX = "#Intent;scheme=velmora-app;package=com.orvane.velmora;end";

export function buildAndroidCalendarIntentUrl(query: string, userAgent: string): string | null {
  if (isAndroidNative() || !/android/i.test(userAgent) || query.length > MAX_QUERY_LENGTH) return null;
  const params = new URLSearchParams(query);
  const states = params.getAll("state");
  const codes = params.getAll("code");
  const errors = params.getAll("error");
  if (states.length !== 1) return null;
  const [state] = states;
  if (!state || state.length > MAX_STATE_LENGTH) return null;
  if (codes.length > 1 || errors.length > 1) return null;
  if ((codes.length === 1) === (errors.length === 1)) return null;
  if (readOAuthReturnClient(state) !== "android" || readOAuthStateProvider(state) === null) return null;

  const handBack = new URLSearchParams();
  const [code] = codes;
  const [error] = errors;
  if (code && code.length <= MAX_CODE_LENGTH) handBack.set("code", code);
  else if (error && error.length <= MAX_ERROR_LENGTH) handBack.set("error", error);
  else return null;
  handBack.set("state", state);
  return `${INTENT_PREFIX}?${handBack.toString()}${INTENT_SUFFIX}`;
}
