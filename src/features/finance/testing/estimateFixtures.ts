// A saved estimate and its snapshot for the estimate editor's tests.
import type { Estimate, EstimateSnapshot } from "../api/financeRecords";
import { newEstimateDraft, newEstimateLine } from "../lib/estimateDraft";

export const totals = (total: number) => ({
  cost_cents: total,
  discount_cents: 0,
  overhead_cents: 0,
  subtotal_cents: total,
  tax_cents: 0,
  total_cents: total,
});

export function snapshot(fields: Partial<EstimateSnapshot> = {}): EstimateSnapshot {
  const { expected_version: _version, ...draft } = newEstimateDraft();
  return {
    ...draft,
    title: "Porch",
    customer: "Rosa",
    company_name: "North Shop",
    lines: [
      {
        ...newEstimateLine("labor"),
        description: "Crew",
        quantity: "2",
        unit_price: "50",
        cost_cents: 10000,
        missing_price: false,
      },
    ],
    totals: totals(10000),
    missing_lines: [],
    ...fields,
  };
}

export const estimate = (fields: Partial<Estimate> = {}): Estimate => ({
  id: 4,
  kind: "estimate",
  status: "draft",
  version: 2,
  parent_id: null,
  snapshot: snapshot(),
  ...fields,
});
