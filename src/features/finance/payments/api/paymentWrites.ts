// The payments' writes: a manual payment against an invoice, and the reversal of
// one. Each is made for one business, as its lists are; a repeated `request_key`
// repeats the request instead of recording it twice.
import { financeChange, sendFinance, type FinanceWrites } from "@/features/finance/api/financeWrites";

export interface PaymentRecord {
  invoiceId: number;
  payment: { amount: string; paid_on: string; method: string; reference: string; request_key: string };
}

export interface PaymentReversal {
  invoiceId: number;
  paymentId: number;
  reversal: { reason: string; request_key: string };
}

export const paymentWrites = {
  record: (businessId: number) =>
    financeChange(businessId, ({ invoiceId, payment }: PaymentRecord) =>
      sendFinance(businessId, `/invoices/${invoiceId}/payments`, payment),
    ),
  reverse: (businessId: number) =>
    financeChange(businessId, ({ invoiceId, paymentId, reversal }: PaymentReversal) =>
      sendFinance(businessId, `/invoices/${invoiceId}/payments/${paymentId}/reverse`, reversal),
    ),
};

/** The payments' running writes, as the billing panels are handed them. */
export type PaymentWriteSet = FinanceWrites<typeof paymentWrites>;
