import { errorText } from "@/lib/errorText";
import { LEAD_SAVE_FAILED_TEXT } from "@/records/leads";

// Public path of a lead failure's text for the lead calendar synchronisation; the text comes from lib/errorText.
export const leadErrorText = (failure: unknown): string => errorText(failure, LEAD_SAVE_FAILED_TEXT);
