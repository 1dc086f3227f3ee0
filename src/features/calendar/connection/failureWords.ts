/** The text of a failure: a non-blank text is itself, an error object its message, anything else the fallback. */
export function failureWords(failure: unknown, fallback: string): string {
  if (typeof failure === "string") return failure.trim() !== "" ? failure : fallback;
  if (failure && typeof failure === "object") {
    const message = (failure as { message?: unknown }).message;
    if (typeof message === "string" && message.trim() !== "") return message;
  }
  return fallback;
}
