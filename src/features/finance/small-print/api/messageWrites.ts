// The saved messages' write: a small print kept under a name for later estimates and invoices.
import { writeOptions } from "@/records/resourceWrite";
import { financeKeys } from "@/features/finance/api/financeApi";
import { sendFinance } from "@/features/finance/api/financeWrites";

export const SAVE_FAILED = "Unable to save this message.";

export const messageWrites = {
  save: (businessId: number) =>
    writeOptions({
      write: (message: { title: string; body: string }) => sendFinance(businessId, "/messages", message),
      failureText: SAVE_FAILED,
      refreshes: [financeKeys.messages(businessId)],
    }),
};
