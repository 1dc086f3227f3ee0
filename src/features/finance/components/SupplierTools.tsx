import { useMemo, useState } from "react";
import { Field, formSelectClass } from "@/components/form";
import type { EstimateDraft, EstimateDraftLine, EstimateSnapshot, Supplier, SupplierProduct } from "../api/financeRecords";
import { LinePricing } from "./LinePricing";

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
  const abbreviations = useMemo(() => new Map(suppliers.map((supplier) => [supplier.id, supplier.abbreviation])), [suppliers]);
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
          {draft.lines.map((line, index) => (
            <LinePricing
              key={index}
              line={line}
              index={index}
              calculated={calculation?.lines[index]}
              suppliers={suppliers}
              products={products}
              abbreviations={abbreviations}
              onLine={onLine}
            />
          ))}
        </div>
      ) : null}
    </details>
  );
}
