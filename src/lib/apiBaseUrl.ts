/**
 * The rule that picks the service's API base URL when the page loads.
 *
 * Inside the desktop shell a build that names a loopback address falls back
 * to the production service unless the build explicitly allows a local API,
 * so a development setting can never ship in the desktop client by accident.
 */

/** The production service's API base. */
export const DEFAULT_API_BASE_URL = "https://api.velmora.app/api/v1";

export interface ApiBaseUrlInputs {
  configuredUrl: string | undefined;
  /** On only when the build setting is the text "true". */
  allowLocalApi: boolean;
  isDevelopment: boolean;
  isDesktopShell: boolean;
}

const LOCAL_ADDRESS = /^https?:\/\/(localhost|127\.0\.0\.1)(:\d+)?(\/|$)/i;

export function isLocalApiAddress(url: string): boolean {
  return LOCAL_ADDRESS.test(url);
}

export function resolveApiBaseUrl({ configuredUrl, allowLocalApi, isDevelopment, isDesktopShell }: ApiBaseUrlInputs): string {
  const trimmed = (configuredUrl ?? "").trim();
  if (isDesktopShell && !isDevelopment) {
    if (trimmed && (allowLocalApi || !isLocalApiAddress(trimmed))) return trimmed;
    return DEFAULT_API_BASE_URL;
  }
  return trimmed || DEFAULT_API_BASE_URL;
}
