/**
 * Maps an address opened in the Android shell (a custom-scheme calendar return
 * or an https app link of the service's web origin) onto an in-application
 * route. Anything unexpected maps to null and is ignored.
 */
import { DEFAULT_API_BASE_URL } from "../apiBaseUrl";
import { readOAuthReturnClient } from "./oauthState";

/** The service's web origin that app links are accepted from; fixed in the build. */
export const APP_LINK_ORIGIN = new URL(DEFAULT_API_BASE_URL).origin;

const MAX_ADDRESS_LENGTH = 16384;
const CUSTOM_SCHEME_PREFIX = "velmora-app://";

export const APP_LINK_PLAIN_PATHS: readonly string[] = [
  "/app",
  "/app/contacts",
  "/app/leads",
  "/app/project-templates",
  "/app/estimate-accuracy",
  "/app/intelligence",
  "/app/equipment",
  "/app/subcontractors",
  "/app/timeline",
  "/app/feedback",
];

export const OAUTH_PROVIDER_EXTRA_PARAMS: readonly string[] = [
  "scope",
  "authuser",
  "prompt",
  "hd",
  "session_state",
  "error_description",
  "error_uri",
  "error_subcode",
];

const OAUTH_KEYS = new Set(["code", "state", "error", ...OAUTH_PROVIDER_EXTRA_PARAMS]);

function parse(address: string): URL | null {
  try {
    return new URL(address);
  } catch {
    return null;
  }
}

function hasCredentialsOrPort(url: URL): boolean {
  return url.username !== "" || url.password !== "" || url.port !== "";
}

function hasFragment(address: string, url: URL): boolean {
  return url.hash !== "" || address.includes("#");
}

function hasQuery(address: string, url: URL): boolean {
  return url.search !== "" || address.split("#")[0].includes("?");
}

function onlyPair(url: URL): [string, string] | null {
  const pairs = [...url.searchParams.entries()];
  return pairs.length === 1 ? pairs[0] : null;
}

/** The return of a calendar-provider authorisation to the Android shell. */
export function calendarOAuthReturnRoute(address: string, url: URL): string | null {
  if (hasFragment(address, url)) return null;
  const params = url.searchParams;
  for (const key of params.keys()) {
    if (!OAUTH_KEYS.has(key)) return null;
  }
  const states = params.getAll("state");
  const codes = params.getAll("code");
  const errors = params.getAll("error");
  if (states.length !== 1 || states[0] === "") return null;
  if (codes.length > 1 || errors.length > 1 || codes.length + errors.length !== 1) return null;
  if (readOAuthReturnClient(states[0]) !== "android") return null;
  const query = new URLSearchParams();
  if (codes[0]) query.set("code", codes[0]);
  else if (errors[0]) query.set("error", errors[0]);
  else return null;
  query.set("state", states[0]);
  return `/app/calendar?${query.toString()}`;
}

function customSchemeTarget(address: string): string | null {
  const url = parse(address);
  if (!url) return null;
  if (url.protocol !== "velmora-app:" || url.host !== "calendar" || url.pathname !== "/oauth") return null;
  if (hasCredentialsOrPort(url)) return null;
  return calendarOAuthReturnRoute(address, url);
}

function hasUnsafePathText(path: string): boolean {
  if (path.includes("%") || path.includes("\\") || path.includes("//")) return true;
  return path.split("/").some((segment) => segment === "." || segment === "..");
}

/** The in-application route for an opened address, or null to ignore it. */
export function androidDeepLinkTarget(address: string): string | null {
  if (typeof address !== "string" || address.length > MAX_ADDRESS_LENGTH) return null;
  if (address.startsWith(CUSTOM_SCHEME_PREFIX)) return customSchemeTarget(address);
  if (!address.startsWith(`${APP_LINK_ORIGIN}/`)) return null;

  const rawPath = address.slice(APP_LINK_ORIGIN.length).split(/[?#]/, 1)[0];
  if (hasUnsafePathText(rawPath)) return null;
  const url = parse(address);
  if (!url || url.origin !== APP_LINK_ORIGIN || hasCredentialsOrPort(url) || url.pathname.includes("//")) return null;

  const path = url.pathname === "/app/" ? "/app" : url.pathname;
  const query = hasQuery(address, url);
  const fragment = hasFragment(address, url);

  if (APP_LINK_PLAIN_PATHS.includes(path)) return query || fragment ? null : path;
  if (path === "/app/command-center") {
    if (fragment) return null;
    if (!query) return path;
    const pair = onlyPair(url);
    return pair && pair[0] === "workflow" && pair[1] === "daily-close" ? `${path}?workflow=daily-close` : null;
  }
  if (path === "/app/projects") {
    if (fragment) return null;
    if (!query) return path;
    const pair = onlyPair(url);
    if (!pair || pair[0] !== "projectId" || !/^[1-9][0-9]*$/.test(pair[1])) return null;
    return Number.isSafeInteger(Number(pair[1])) ? `${path}?projectId=${pair[1]}` : null;
  }
  if (path === "/app/settings") {
    if (query) return null;
    if (!fragment) return path;
    return url.hash === "#businesses" ? `${path}#businesses` : null;
  }
  if (path === "/app/calendar") return calendarOAuthReturnRoute(address, url);
  return null;
}
