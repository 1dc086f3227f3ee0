/** What the editor shows when an event cannot be sent at all; a refused save has its write's texts (records/calendar). */
export const PANEL_UNAVAILABLE_MESSAGE = "The calendar panel is unavailable. Close the panel and try again.";
export const BUSINESS_CONTEXT_MESSAGE =
  "Business context is unavailable. Choose or activate a business workspace, then try again.";
