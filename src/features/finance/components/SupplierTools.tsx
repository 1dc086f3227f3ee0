import { useState } from "react";
import { Field, formInputClass, formSelectClass } from "@/components/form";
import type { EstimateDraft, EstimateDraftLine, EstimateSnapshot, Supplier, SupplierProduct } from "../api/financeRecords";
import { candidateProducts, changeKey, lineSupplier, pickPricing, pricingValue } from "../lib/estimateRules";
import { formatCents } from "@/records/money";

interface SupplierToolsProps {
  draft: EstimateDraft;
  calculation: EstimateSnapshot | null;
  suppliers: Supplier[];
  products: SupplierProduct[];
  onDraft: (fields: Partial<EstimateDraft>) => void;
  onLine: (index: number, fields: Partial<EstimateDraftLine>) => void;
}

const NOTE =
  "Automatic comparisons require the same explicit specification key and unit. Missing matches are flagged. Selecting a particular supplier product overrides the estimate strategy.";

/** The estimate's pricing strategy and each line's price source and specification key. */
export function SupplierTools({ draft, calculation, suppliers, products, onDraft, onLine }: SupplierToolsProps) {
  // Drawn only while open: each line's choices scan the whole price list.
  const [open, setOpen] = useState(false);
  const abbreviation = (supplierId: number) => suppliers.find((supplier) => supplier.id === supplierId)?.abbreviation ?? "";
  return (
    <details open={open} onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary className="cursor-pointer font-semibold">Supplier Tools</summary>
      {open ? (
        <div className="mt-2 space-y-3">
          <Field label="Material pricing">
            <select
              className={formSelectClass}
              value={draft.strategy}
              onChange={(event) => onDraft({ strategy: event.target.value })}
            >
              <option value="lowest">Lowest matching price per item</option>
              <option value="single">One supplier</option>
            </select>
          </Field>
          {draft.strategy === "single" ? (
            <Field label="Supplier">
              <select
                className={formSelectClass}
                value={draft.supplier_id ?? ""}
                onChange={(event) => onDraft({ supplier_id: event.target.value ? Number(event.target.value) : null })}
              >
                <option value="">Choose supplier</option>
                {suppliers.map((supplier) => (
                  <option key={supplier.id} value={supplier.id}>
                    {supplier.name}
                  </option>
                ))}
              </select>
            </Field>
          ) : null}
          <p className="text-sm text-graphite">{NOTE}</p>
          {draft.lines.map((line, index) => {
            const number = index + 1;
            const supplier = lineSupplier(line, calculation?.lines[index], products, suppliers);
            return (
              <div key={index} className="space-y-2 border-t border-ink/10 pt-2">
                <h4 className="text-sm font-semibold">
                  Line {number}
                  {line.description ? ` · ${line.description}` : ""}
                </h4>
                <div className="grid gap-2 sm:grid-cols-2">
                  <Field label="Pricing">
                    <select
                      aria-label={`Line ${number} pricing`}
                      className={formSelectClass}
                      value={pricingValue(line)}
                      onChange={(event) => onLine(index, pickPricing(event.target.value, products))}
                    >
                      <option value="manual">Manual Price</option>
                      <option value="auto">Use Estimate Strategy</option>
                      {candidateProducts(line, products).map((product) => (
                        <option key={product.id} value={product.id}>
                          {abbreviation(product.supplier_id)} · {product.sku} · {formatCents(product.price_cents)}
                        </option>
                      ))}
                    </select>
                  </Field>
                  <Field label="Specification Key">
                    <input
                      aria-label={`Line ${number} specification key`}
                      className={formInputClass}
                      value={line.equivalence_key}
                      onChange={(event) => onLine(index, changeKey(line, event.target.value))}
                    />
                  </Field>
                </div>
                <p className="text-sm" title={supplier.title}>
                  Supplier: {supplier.text}
                </p>
              </div>
            );
          })}
        </div>
      ) : null}
    </details>
  );
}
