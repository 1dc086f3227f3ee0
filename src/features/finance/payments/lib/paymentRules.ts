// Payments as the service keeps them: payment_recorded events of an invoice's
// history, reversed by a payment_reversed event that names them.
import type { FinanceEvent, Invoice } from "@/features/finance/api/financeRecords";

export const PAYMENT_METHODS = ["cash", "check", "bank_transfer", "other"] as const;

export const methodLabel = (method: unknown) => String(method ?? "").replace(/_/g, " ");

export interface PaymentEntry {
  invoice: Invoice;
  payment: FinanceEvent;
  reversed: boolean;
}

/** An invoice is open for payments while something is due on it. */
export const unpaidInvoices = (invoices: Invoice[]) => invoices.filter((invoice) => invoice.balance_cents > 0);

function reversedIds(invoice: Invoice): Set<unknown> {
  return new Set(
    invoice.history.filter((event) => event.kind === "payment_reversed").map((event) => event.detail.payment_event_id),
  );
}

export function isReversed(invoice: Invoice, payment: FinanceEvent): boolean {
  return reversedIds(invoice).has(payment.id);
}

/** The invoice's payments that no reversal names yet. */
export function unreversedPayments(invoice: Invoice): FinanceEvent[] {
  const reversed = reversedIds(invoice);
  return invoice.history.filter((event) => event.kind === "payment_recorded" && !reversed.has(event.id));
}

/** Every payment of every invoice, newest first; payments of one instant by id, highest first. */
export function paymentsOf(invoices: Invoice[]): PaymentEntry[] {
  const entries: PaymentEntry[] = [];
  for (const invoice of invoices) {
    const reversed = reversedIds(invoice);
    for (const event of invoice.history) {
      if (event.kind === "payment_recorded") entries.push({ invoice, payment: event, reversed: reversed.has(event.id) });
    }
  }
  return entries.sort((a, b) =>
    a.payment.created_at < b.payment.created_at
      ? 1
      : a.payment.created_at > b.payment.created_at
        ? -1
        : b.payment.id - a.payment.id,
  );
}
