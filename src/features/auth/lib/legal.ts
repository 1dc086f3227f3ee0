/**
 * Legal agreements, the public site's links (kept in lib/publicSite), and the two
 * helpers that carry a return target through the sign-in page.
 */

export const TERMS_VERSION = "2026-09-25";
export const PRIVACY_VERSION = "2026-09-11";
export const EULA_VERSION = "2026-07-30";

/** Consent block sent with a registration: all three agreements at their current versions. */
export const LEGAL_CONSENT = {
  terms_accepted: true,
  privacy_accepted: true,
  eula_accepted: true,
  terms_version: TERMS_VERSION,
  privacy_version: PRIVACY_VERSION,
  eula_version: EULA_VERSION,
} as const;

export { DOWNLOADS_URL, EULA_URL, PRIVACY_URL, PUBLIC_SITE_URL, SUPPORT_URL, TERMS_URL } from "@/lib/publicSite";

export const CONSOLE_PATHS: ReadonlySet<string> = new Set([
  "/console",
  "/console/reviews",
  "/console/customers",
  "/console/deletion-requests",
  "/console/improvements",
]);

const SETTINGS_PATH = "/app/settings";
const REVIEW_HASH = "#leave-a-review";

/** True for the operator console's paths; one trailing slash is ignored. */
export function isConsolePath(path: string): boolean {
  const trimmed = path.length > 1 && path.endsWith("/") ? path.slice(0, -1) : path;
  return CONSOLE_PATHS.has(trimmed);
}

/**
 * Maps a `returnTo` value onto one of a fixed set of the page's own paths, or null.
 * The value given is never returned as such, so it cannot lead anywhere else.
 */
export function sanitizeReturnTo(value: string | null | undefined, origin: string): string | null {
  if (typeof value !== "string" || !value.startsWith("/") || value.startsWith("//")) return null;
  let resolved: URL;
  try {
    resolved = new URL(value, origin);
  } catch {
    return null;
  }
  if (resolved.origin !== origin) return null;
  const path = resolved.pathname;
  if (path === SETTINGS_PATH) return resolved.hash === REVIEW_HASH ? `${SETTINGS_PATH}${REVIEW_HASH}` : SETTINGS_PATH;
  if (!isConsolePath(path)) return null;
  return path === "/console/reviews" ? "/console/reviews" : "/console";
}

/** The sign-in address a guard redirects to from the given location. */
export function loginRedirectPath(path: string, search: string, hash: string): string {
  if (path === SETTINGS_PATH && hash === REVIEW_HASH) return `/login?returnTo=${encodeURIComponent(SETTINGS_PATH + REVIEW_HASH)}`;
  if (path === SETTINGS_PATH) return `/login?returnTo=${encodeURIComponent(SETTINGS_PATH)}`;
  if (isConsolePath(path)) return `/login?returnTo=${encodeURIComponent(path + search + hash)}`;
  return "/login";
}
