// Records of the finance endpoints as the page reads them. Money computed by the
// service is integer cents (`*_cents`); what the user types travels as text.

export interface EstimateDraftLine {
  kind: string;
  description: string;
  quantity: string;
  unit: string;
  unit_price: string;
  taxable: boolean;
  source: string;
  equivalence_key: string;
  product_id: number | null;
}

export interface EstimateDraft {
  title: string;
  customer: string;
  project_id: number | null;
  company_name: string;
  company_contact: string;
  logo_url: string;
  terms: string;
  strategy: string;
  supplier_id: number | null;
  profit_mode: string;
  profit_percent: string;
  profit_enabled: boolean;
  overhead_percent: string;
  overhead_enabled: boolean;
  tax_percent: string;
  discount: string;
  discount_mode: string;
  expected_version: number;
  lines: EstimateDraftLine[];
}

export interface EstimateTotals {
  cost_cents: number;
  discount_cents: number;
  overhead_cents?: number;
  subtotal_cents: number;
  tax_cents: number;
  total_cents: number;
}

export interface EstimateSnapshotLine extends EstimateDraftLine {
  cost_cents: number;
  selling_cents?: number;
  missing_price: boolean;
  supplier_name?: string;
  supplier_abbreviation?: string;
  sku?: string;
}

/** A calculated estimate; older snapshots may lack the overhead, profit switch and discount mode fields. */
export interface EstimateSnapshot extends Omit<
  EstimateDraft,
  "lines" | "profit_enabled" | "overhead_percent" | "overhead_enabled" | "discount_mode" | "expected_version"
> {
  expected_version?: number;
  profit_enabled?: boolean | null;
  overhead_percent?: string | null;
  overhead_enabled?: boolean | null;
  discount_mode?: string | null;
  lines: EstimateSnapshotLine[];
  totals: EstimateTotals;
  missing_lines: unknown[];
}

export interface Estimate {
  id: number;
  kind: string;
  status: string;
  version: number;
  parent_id: number | null;
  snapshot: EstimateSnapshot;
}

/** An estimate as its customer document shows it: a saved one, or an unsaved calculation without an id. */
export interface PreviewEstimate {
  id?: number;
  kind: string;
  status: string;
  snapshot: EstimateSnapshot;
}

/** The customer's approval of an estimate; the body of the approve request. */
export interface EstimateApproval {
  expected_version: number;
  approved_by: string;
  reference: string;
  approved_on: string;
}

export interface InvoiceSnapshot {
  estimate: EstimateSnapshot;
  due_on: string;
  small_print: string;
  previously_billed_cents: number;
  remaining_after_cents: number;
}

export interface Invoice {
  id: number;
  estimate_id: number;
  amount_cents: number;
  paid_cents: number;
  balance_cents: number;
  snapshot: InvoiceSnapshot;
  history: FinanceEvent[];
}

export interface Supplier {
  id: number;
  name: string;
  abbreviation: string;
}

export interface SupplierProduct {
  id: number;
  supplier_id: number;
  sku: string;
  description: string;
  unit: string;
  equivalence_key: string | null;
  price_cents: number;
  manual: boolean;
  updated_at: string;
}

export interface FinanceEvent {
  id: number;
  kind: string;
  actor_id: string;
  estimate_id: number | null;
  invoice_id: number | null;
  detail: Record<string, unknown>;
  created_at: string;
}

export interface SavedMessage {
  id: number;
  title: string;
  body: string;
}

export type ImportField = "sku" | "description" | "unit" | "unit_price" | "equivalence_key";
export const IMPORT_FIELDS: ImportField[] = ["sku", "description", "unit", "unit_price", "equivalence_key"];

export interface PriceImportUpload {
  filename: string;
  content_base64: string;
  mapping: Partial<Record<ImportField, string>>;
  preview_hash?: string;
}

export interface PriceImportRow {
  sku: string;
  description: string;
  unit: string;
  previous_price_cents: number | null;
  unit_price: string;
  action: string;
}

export interface PriceImportPreview {
  headers: string[];
  mapping: Partial<Record<ImportField, string>>;
  counts: { add?: number; update?: number; preserve_manual?: number };
  errors: string[];
  /** Every error of the file; `errors` names only the first of a large file. */
  error_count?: number;
  rows: PriceImportRow[];
  preview_hash: string;
}
