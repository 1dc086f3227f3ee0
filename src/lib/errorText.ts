/**
 * The one way a failure becomes the sentence a user reads.
 *
 * A service error (`ApiError`) already carries the user's text: the service's
 * own detail, or the lost-connection sentence when the service did not answer
 * at all or not in time. The desktop shell's commands reject with a plain
 * string, which is their error text. Any other error shows its own message.
 * Only when the failure carries no text of its own is the caller's sentence
 * shown, so no failure is ever reported as an empty line.
 */
export function errorText(failure: unknown, fallback: string): string {
  const own = ownText(failure);
  return own === null ? fallback : own;
}

function ownText(failure: unknown): string | null {
  if (typeof failure === "string") return failure.trim() ? failure : null;
  if (typeof failure !== "object" || failure === null) return null;
  const { message } = failure as { message?: unknown };
  return typeof message === "string" && message.trim() ? message : null;
}
