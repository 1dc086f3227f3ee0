// What the issue form offers and computes: the approved work that can be billed,
// how much of it is left to invoice, and the billing types of each kind of work.
// Money stays in integer cents; only the figures the inputs need become text.
import type { Estimate, Invoice } from "@/features/finance/api/financeRecords";

export type InvoiceKind = "deposit" | "progress" | "final" | "change_order";

export const BILLING_TYPE_LABELS: Record<InvoiceKind, string> = {
  deposit: "Deposit",
  progress: "Progress",
  final: "Final balance",
  change_order: "Change order",
};

export const isChangeOrder = (work: Pick<Estimate, "kind"> | undefined) => work?.kind === "change_order";

/** "EST-4" or "CO-9". */
export const workNumber = (work: Pick<Estimate, "kind" | "id">) => `${isChangeOrder(work) ? "CO" : "EST"}-${work.id}`;

/**
 * Approved estimates and change orders that are still the work to bill: an approved
 * estimate whose own approved revision (same kind, naming it as parent) exists is
 * no longer offered. Change orders never hide their estimate.
 */
export function approvedWork(estimates: Estimate[]): Estimate[] {
  const superseded = new Set(
    estimates
      .filter((entry) => entry.status === "approved" && entry.parent_id !== null)
      .map((entry) => `${entry.kind}:${entry.parent_id}`),
  );
  return estimates.filter((entry) => entry.status === "approved" && !superseded.has(`${entry.kind}:${entry.id}`));
}

/** The approved total of the work minus every invoice against it, of any kind; 0 without work. */
export function remainingToInvoiceCents(work: Estimate | undefined, invoices: Invoice[]): number {
  if (!work) return 0;
  let billed = 0;
  for (const invoice of invoices) if (invoice.estimate_id === work.id) billed += invoice.amount_cents;
  return work.snapshot.totals.total_cents - billed;
}

/** A change order is billed as a change order; other work as a deposit, progress or the final balance. */
export function billingTypes(work: Estimate | undefined): InvoiceKind[] {
  return isChangeOrder(work) ? ["change_order"] : ["deposit", "progress", "final"];
}

export const defaultBillingType = (work: Estimate | undefined): InvoiceKind => (isChangeOrder(work) ? "change_order" : "deposit");
