// Small finance records for the invoice and payment tests: approved work, its
// invoices and the payment events of their histories.
import type { Estimate, EstimateSnapshot, FinanceEvent, Invoice } from "../api/financeRecords";
import { newEstimateLine } from "../lib/estimateDraft";
import { snapshot, totals } from "./estimateFixtures";

export function workSnapshot(totalCents: number, fields: Partial<EstimateSnapshot> = {}): EstimateSnapshot {
  return snapshot({
    terms: "Net 30",
    lines: [{ ...newEstimateLine("labor"), description: "Crew", quantity: "1", cost_cents: totalCents, missing_price: false }],
    totals: totals(totalCents),
    ...fields,
  });
}

export const work = (id: number, fields: Partial<Estimate> = {}, totalCents = 100000): Estimate => ({
  id,
  kind: "estimate",
  status: "approved",
  version: 2,
  parent_id: null,
  snapshot: workSnapshot(totalCents),
  ...fields,
});

export const payment = (
  id: number,
  amountCents: number,
  createdAt = "2026-01-02T10:00:00Z",
  detail: Record<string, unknown> = {},
): FinanceEvent => ({
  id,
  kind: "payment_recorded",
  actor_id: "usr_1",
  estimate_id: null,
  invoice_id: null,
  detail: { amount_cents: amountCents, paid_on: "2026-01-02", method: "bank_transfer", reference: `REF-${id}`, ...detail },
  created_at: createdAt,
});

export const reversal = (id: number, paymentId: number, amountCents: number): FinanceEvent => ({
  id,
  kind: "payment_reversed",
  actor_id: "usr_1",
  estimate_id: null,
  invoice_id: null,
  detail: { amount_cents: -amountCents, payment_event_id: paymentId, reason: "Bounced" },
  created_at: "2026-01-03T10:00:00Z",
});

/** An invoice whose paid and balance figures follow from its history, as the service gives them. */
export function invoice(
  id: number,
  estimateId: number,
  amountCents: number,
  history: FinanceEvent[] = [],
  customer = "Rosa",
): Invoice {
  const paid = history.reduce(
    (sum, event) =>
      sum +
      (event.kind === "payment_recorded" ? 1 : event.kind === "payment_reversed" ? -1 : 0) *
        Math.abs(Number(event.detail.amount_cents)),
    0,
  );
  const estimate = workSnapshot(100000, { customer });
  return {
    id,
    estimate_id: estimateId,
    amount_cents: amountCents,
    paid_cents: paid,
    balance_cents: amountCents - paid,
    snapshot: {
      estimate,
      due_on: "2026-02-01",
      small_print: "",
      previously_billed_cents: 0,
      remaining_after_cents: 100000 - amountCents,
    },
    history: history.map((event) => ({ ...event, invoice_id: id })),
  };
}
