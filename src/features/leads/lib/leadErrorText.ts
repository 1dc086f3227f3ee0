import { errorText } from "@/lib/errorText";
import { LEAD_SAVE_FAILED_TEXT } from "@/records/leads/leadWrites";

/** The text of a failed lead write, dialog or synchronisation action: errorText with the lead pages' own sentence. */
export const leadErrorText = (failure: unknown): string => errorText(failure, LEAD_SAVE_FAILED_TEXT);
