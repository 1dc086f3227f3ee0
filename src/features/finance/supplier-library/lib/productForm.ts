// The manual product form of the supplier library: its fields, its empty state and a product's values in it.
import type { SupplierProduct } from "@/features/finance/api/financeRecords";
import { centsToDecimalText } from "@/records/money";

/** The form's fields in their order; the names are the service's, and the labels are made from them. */
export const PRODUCT_FIELDS = ["sku", "description", "unit", "equivalence_key", "unit_price"] as const;

export type ProductForm = Record<(typeof PRODUCT_FIELDS)[number], string>;

export const BLANK_PRODUCT_FORM: ProductForm = { sku: "", description: "", unit: "each", equivalence_key: "", unit_price: "0" };

/** A product's values as the form shows them: no key as empty text, the price in dollars. */
export function productFormOf(product: SupplierProduct): ProductForm {
  return {
    sku: product.sku,
    description: product.description,
    unit: product.unit,
    equivalence_key: product.equivalence_key ?? "",
    unit_price: centsToDecimalText(product.price_cents),
  };
}
