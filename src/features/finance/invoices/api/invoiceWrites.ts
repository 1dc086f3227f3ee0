// The invoices' writes. Each is made for one business, as its lists are.
import type { Invoice } from "@/features/finance/api/financeRecords";
import { financeChange, sendFinance } from "@/features/finance/api/financeWrites";
import type { InvoiceKind } from "../lib/invoiceRules";

/** The body of an issued invoice; the same `request_key` sent again repeats the issue instead of making a second invoice. */
export interface NewInvoice {
  estimate_id: number;
  kind: InvoiceKind;
  amount: string;
  due_on: string;
  small_print: string;
  request_key: string;
}

export const invoiceWrites = {
  issue: (businessId: number) =>
    financeChange(businessId, (invoice: NewInvoice) => sendFinance<Invoice>(businessId, "/invoices", invoice)),
};
