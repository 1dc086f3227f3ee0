// The rows of an estimate's calculation as the editor and the customer document show them.
import type { EstimateSnapshot } from "@/features/finance/api/financeRecords";
import { formatCents } from "@/records/money";

export interface CalculationRow {
  label: string;
  amount: string;
  total?: boolean;
}

export function calculationRows(snapshot: EstimateSnapshot, totalLabel = "Total"): CalculationRow[] {
  const totals = snapshot.totals;
  const overhead = totals.overhead_cents ?? 0;
  const rows: CalculationRow[] = [{ label: "Subtotal", amount: formatCents(totals.cost_cents) }];
  if (totals.discount_cents > 0) {
    rows.push({
      label: snapshot.discount_mode === "percent" ? `Discount (${snapshot.discount}%)` : "Discount",
      amount: formatCents(totals.discount_cents),
    });
  }
  if (snapshot.overhead_enabled === true)
    rows.push({ label: `Overhead (${snapshot.overhead_percent}%)`, amount: formatCents(overhead) });
  if (snapshot.profit_enabled !== false) {
    rows.push({
      label: snapshot.profit_mode === "margin" ? "Profit" : `Profit (${snapshot.profit_percent}%)`,
      amount: formatCents(totals.subtotal_cents - totals.cost_cents - overhead),
    });
  }
  rows.push({ label: `Tax (${snapshot.tax_percent}%)`, amount: formatCents(totals.tax_cents) });
  rows.push({ label: totalLabel, amount: formatCents(totals.total_cents), total: true });
  return rows;
}

/** The short list of an older snapshot: subtotal, discount when there is one, tax and the total. */
export function olderCalculationRows(snapshot: EstimateSnapshot, totalLabel = "Total"): CalculationRow[] {
  const totals = snapshot.totals;
  return [
    { label: "Subtotal", amount: formatCents(totals.subtotal_cents) },
    ...(totals.discount_cents > 0 ? [{ label: "Discount", amount: formatCents(totals.discount_cents) }] : []),
    { label: "Tax", amount: formatCents(totals.tax_cents) },
    { label: totalLabel, amount: formatCents(totals.total_cents), total: true },
  ];
}
