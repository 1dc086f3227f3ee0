// What an invoice's figures are made of: its own finance events (payments
// recorded and reversed), and what of an approved estimate is still to invoice.
import { INVOICES } from "../store/seed/finance.mjs";

/** Cents a payment event moves: a recorded payment adds, a reversal takes its amount back. */
function paidBy(event) {
  if (event.kind === "payment_recorded") return event.detail.amount_cents;
  if (event.kind === "payment_reversed") return -Math.abs(event.detail.amount_cents);
  return 0;
}

/** An invoice with its own events (oldest first), what was paid and what is still due. */
export function invoiceWithPayments(invoice, events) {
  const history = events
    .filter((event) => event.invoice_id === invoice.id)
    .sort((a, b) => (a.created_at < b.created_at ? -1 : a.created_at > b.created_at ? 1 : a.id - b.id));
  const paid = history.reduce((sum, event) => sum + paidBy(event), 0);
  return { ...invoice, paid_cents: paid, balance_cents: invoice.amount_cents - paid, history };
}

/** Cents already invoiced against an estimate or change order, every kind of invoice counted. */
export function billedCents(store, estimateId) {
  return store
    .table(INVOICES)
    .where((invoice) => invoice.estimate_id === estimateId)
    .reduce((sum, invoice) => sum + invoice.amount_cents, 0);
}
