// The messages of the password form besides the service's own.
export const PASSWORD_MISMATCH = "New passwords do not match.";
export const PASSWORD_ROUTE_MISSING =
  "Not Found (HTTP 404). The connected VELMORA backend does not include the password-change route.";
export const PASSWORD_NOT_CHANGED = "Password could not be changed.";

/** A service without the password-change route says so in its own words; any other failure keeps its text. */
export function passwordRefusalText(failure: unknown): string | null {
  if (typeof failure === "object" && failure !== null && (failure as { status?: unknown }).status === 404) {
    return PASSWORD_ROUTE_MISSING;
  }
  return null;
}
