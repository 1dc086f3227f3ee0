// The one message the password form shows, by precedence.
export const PASSWORD_MISMATCH = "New passwords do not match.";
export const PASSWORD_ROUTE_MISSING =
  "Not Found (HTTP 404). The connected VELMORA backend does not include the password-change route.";
export const PASSWORD_NOT_CHANGED = "Password could not be changed.";

/** The local mismatch first, then a missing route, then the failure's own message. */
export function passwordErrorText(localError: string | null, failure: unknown): string | null {
  if (localError) return localError;
  if (failure === null || failure === undefined) return null;
  if (typeof failure === "object" && (failure as { status?: unknown }).status === 404) return PASSWORD_ROUTE_MISSING;
  return failure instanceof Error && failure.message ? failure.message : PASSWORD_NOT_CHANGED;
}
