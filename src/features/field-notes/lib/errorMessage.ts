// Kept for hooks/useProjectCalendarSync until the project calendar synchronisation moves; the rest says errorText.
/** The text to show for a failure: the error's own message, else the fallback. */
export function errorMessage(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}
