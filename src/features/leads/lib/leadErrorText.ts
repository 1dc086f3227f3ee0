import { ApiError } from "@/lib/api";

/** The message of a failed write: the service's, any error's own, else a general sentence. */
export function leadErrorText(error: unknown): string {
  if (error instanceof ApiError && error.message) return error.message;
  if (error instanceof Error && error.message) return error.message;
  if (
    typeof error === "object" &&
    error !== null &&
    typeof (error as { message?: unknown }).message === "string" &&
    (error as { message: string }).message
  ) {
    return (error as { message: string }).message;
  }
  return "The lead could not be saved.";
}
