// Pure rules of the estimate editor: the calculation request's body, a line's
// price choices, and the exact money texts the editor and documents show.
import type { EstimateDraft, EstimateDraftLine, EstimateSnapshot, Supplier, SupplierProduct } from "../api/financeRecords";
import { centsToDecimalText } from "@/records/money";

/** The live calculation's body: blank title, customer and line texts get stand-in words; the draft keeps its own. */
export function calculationBody(draft: EstimateDraft): EstimateDraft {
  return {
    ...draft,
    title: draft.title.trim() || "Untitled Estimate",
    customer: draft.customer.trim() || "Customer",
    lines: draft.lines.map((line, index) => ({ ...line, description: line.description.trim() || `Line ${index + 1}` })),
  };
}

const sameText = (a: string | null | undefined, b: string | null | undefined) =>
  (a ?? "").toLowerCase() === (b ?? "").toLowerCase();

/** Products of every supplier with the line's unit and, when the line has a key, its key (case aside). */
export function candidateProducts(
  line: Pick<EstimateDraftLine, "unit" | "equivalence_key">,
  products: SupplierProduct[],
): SupplierProduct[] {
  return products.filter(
    (product) =>
      sameText(product.unit, line.unit) &&
      (line.equivalence_key === "" || sameText(product.equivalence_key, line.equivalence_key)),
  );
}

/** The line after a pick in its "Pricing" selection: "manual", "auto" or a product id. */
export function pickPricing(value: string, products: SupplierProduct[]): Partial<EstimateDraftLine> {
  if (value === "manual") return { source: "manual", product_id: null };
  if (value === "auto") return { kind: "material", source: "auto", product_id: null };
  const product = products.find((entry) => String(entry.id) === value);
  if (!product) return {};
  return {
    kind: "material",
    source: "supplier",
    product_id: product.id,
    unit_price: centsToDecimalText(product.price_cents),
    equivalence_key: product.equivalence_key ?? "",
  };
}

/** A new specification key drops the chosen product; a product-priced line goes back to the estimate's strategy. */
export function changeKey(line: EstimateDraftLine, key: string): Partial<EstimateDraftLine> {
  return { equivalence_key: key, product_id: null, source: line.source === "supplier" ? "auto" : line.source };
}

export function pricingValue(line: EstimateDraftLine): string {
  return line.source === "supplier" && line.product_id !== null ? String(line.product_id) : line.source;
}

/** "Supplier: …" of a line: the calculated supplier, else the chosen product's, else Auto or Manual. */
export function lineSupplier(
  line: EstimateDraftLine,
  calculated: { supplier_abbreviation?: string; supplier_name?: string } | undefined,
  products: SupplierProduct[],
  suppliers: Supplier[],
): { text: string; title: string } {
  const product = line.product_id === null ? undefined : products.find((entry) => entry.id === line.product_id);
  const supplier = product ? suppliers.find((entry) => entry.id === product.supplier_id) : undefined;
  const text = calculated?.supplier_abbreviation || supplier?.abbreviation || (line.source === "auto" ? "Auto" : "Manual");
  return { text, title: calculated?.supplier_name || supplier?.name || "" };
}

const DECIMAL = /^(\d+)(?:\.(\d+))?$/;

/** A decimal dollar text as whole cents, to the nearest cent with halves upward, by string arithmetic; null if it is no number. */
export function decimalTextToCents(text: string): number | null {
  const match = DECIMAL.exec(text.trim());
  if (!match) return null;
  const fraction = (match[2] ?? "").padEnd(3, "0");
  const cents = BigInt(match[1]) * 100n + BigInt(fraction.slice(0, 2));
  return Number(fraction[2] >= "5" ? cents + 1n : cents);
}

/**
 * A line's unit price on the document: amount ÷ quantity to the nearest cent,
 * halves upward, in exact decimal arithmetic. Null for a quantity of zero,
 * an empty one or one that is not a decimal number.
 */
export function unitPriceCents(amountCents: number, quantity: string): number | null {
  const match = DECIMAL.exec(quantity.trim());
  if (!match) return null;
  const scale = 10n ** BigInt((match[2] ?? "").length);
  const units = BigInt(match[1] + (match[2] ?? ""));
  if (units === 0n) return null;
  // amount ÷ (units ÷ scale) = amount × scale ÷ units; a negative amount rounds its magnitude.
  const amount = BigInt(Math.trunc(amountCents));
  const magnitude = amount < 0n ? -amount : amount;
  const rounded = (2n * magnitude * scale + units) / (2n * units);
  return Number(amount < 0n ? -rounded : rounded);
}

/** The markup equal to a margin of p %: 100 × p ÷ (100 − p), three decimals; the stored text where that has no meaning. */
export function marginAsMarkup(percent: string): string {
  const match = DECIMAL.exec(percent.trim());
  if (!match) return percent;
  const scale = 10n ** BigInt((match[2] ?? "").length);
  const p = BigInt(match[1] + (match[2] ?? ""));
  const rest = 100n * scale - p;
  if (rest <= 0n) return percent;
  // thousandths, halves upward
  const thousandths = (2n * 100_000n * p + rest) / (2n * rest);
  return `${thousandths / 1000n}.${String(thousandths % 1000n).padStart(3, "0")}`;
}

/** JSON text with object keys in order, so that key order alone never makes two records differ. */
export function sortedJson(value: unknown): string {
  return JSON.stringify(value, (_key, entry: unknown) =>
    entry && typeof entry === "object" && !Array.isArray(entry)
      ? Object.fromEntries(Object.entries(entry as Record<string, unknown>).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)))
      : entry,
  );
}

/** A snapshot is current when it has the overhead switch at all; older ones print selling prices. */
export function isCurrentSnapshot(snapshot: EstimateSnapshot): boolean {
  return "overhead_enabled" in snapshot;
}
