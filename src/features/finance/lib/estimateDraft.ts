// Estimate draft defaults and a saved estimate back into a draft; money display comes from records/money.
import type { Estimate, EstimateDraft, EstimateDraftLine } from "../api/financeRecords";

export type { EstimateDraft, EstimateDraftLine } from "../api/financeRecords";

export function newEstimateLine(kind: string): EstimateDraftLine {
  return {
    kind,
    description: "",
    quantity: "1",
    unit: kind === "labor" ? "hour" : "each",
    unit_price: "0",
    taxable: kind === "material",
    source: "manual",
    equivalence_key: "",
    product_id: null,
  };
}

export function newEstimateDraft(): EstimateDraft {
  return {
    title: "",
    customer: "",
    project_id: null,
    company_name: "VELMORA",
    company_contact: "",
    logo_url: "",
    terms: "",
    strategy: "lowest",
    supplier_id: null,
    profit_mode: "markup",
    profit_percent: "10",
    profit_enabled: false,
    overhead_percent: "10",
    overhead_enabled: false,
    tax_percent: "0",
    discount: "0",
    discount_mode: "none",
    expected_version: 1,
    lines: [{ ...newEstimateLine("material"), taxable: false }],
  };
}

/** A draft of a saved estimate: its snapshot's fields, older snapshots' gaps filled, calculated line fields dropped. */
export function estimateDraftFromSnapshot(estimate: Estimate): EstimateDraft {
  const snapshot = estimate.snapshot;
  return {
    title: snapshot.title,
    customer: snapshot.customer,
    project_id: snapshot.project_id ?? null,
    company_name: snapshot.company_name,
    company_contact: snapshot.company_contact,
    logo_url: snapshot.logo_url,
    terms: snapshot.terms,
    strategy: snapshot.strategy,
    supplier_id: snapshot.supplier_id ?? null,
    profit_mode: snapshot.profit_mode,
    profit_percent: snapshot.profit_percent,
    profit_enabled: snapshot.profit_enabled ?? true,
    overhead_percent: snapshot.overhead_percent ?? "10",
    overhead_enabled: snapshot.overhead_enabled ?? false,
    tax_percent: snapshot.tax_percent,
    discount: snapshot.discount,
    discount_mode: snapshot.discount_mode ?? "fixed",
    expected_version: estimate.version,
    lines: snapshot.lines.map((line) => ({
      kind: line.kind,
      description: line.description,
      quantity: line.quantity,
      unit: line.unit,
      unit_price: line.unit_price,
      taxable: line.taxable,
      source: line.source,
      equivalence_key: line.equivalence_key,
      product_id: line.product_id ?? null,
    })),
  };
}
