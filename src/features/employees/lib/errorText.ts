/** The sentence a section shows for a failure: the error's own message, else the fallback. */
export function errorText(error: unknown, fallback = "The request could not be completed."): string {
  return error instanceof Error && error.message ? error.message : fallback;
}
