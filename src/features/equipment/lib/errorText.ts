/** The message a failed write shows: the error's own when it has one, else the action's fixed text. */
export function errorText(error: unknown, fallback: string): string {
  const message = error instanceof Error ? error.message : "";
  return typeof message === "string" && message.trim() !== "" ? message : fallback;
}
