/** What the editor shows when saving an event failed. */
import { failureWords } from "../connection/failureWords";

export const SESSION_REFRESH_MESSAGE =
  "Your session needs to be refreshed. Log out and sign in again, then try saving the event.";
export const CHECK_FIELDS_MESSAGE = "Calendar event could not be saved. Check the required fields and try again.";
export const SAVE_FALLBACK_MESSAGE = "Calendar event could not be saved. Try again.";
export const PANEL_UNAVAILABLE_MESSAGE = "The calendar panel is unavailable. Close the panel and try again.";
export const BUSINESS_CONTEXT_MESSAGE =
  "Business context is unavailable. Choose or activate a business workspace, then try again.";

export function calendarSaveErrorMessage(failure: unknown): string {
  const status = (failure as { status?: unknown } | null)?.status;
  if (status === 401) return SESSION_REFRESH_MESSAGE;
  if (status === 422) return CHECK_FIELDS_MESSAGE;
  return failureWords(failure, SAVE_FALLBACK_MESSAGE);
}
