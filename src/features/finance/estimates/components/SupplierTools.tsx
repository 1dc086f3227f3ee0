import { useMemo, useState } from "react";
import { Field, formSelectClass } from "@/components/form";
import type {
  EstimateDraft,
  EstimateDraftLine,
  EstimateSnapshot,
  Supplier,
  SupplierProduct,
} from "@/features/finance/api/financeRecords";
import { useDrawnLines } from "../hooks/useDrawnLines";
import { LinePricing } from "./LinePricing";
import { ShowMore } from "@/components/ShowMore";

interface SupplierToolsProps {
  draft: EstimateDraft;
  /** How many of the last lines were added in this editor: drawn whatever page the list shows. */
  added: number;
  calculation: EstimateSnapshot | null;
  suppliers: Supplier[];
  products: SupplierProduct[];
  onDraft: (fields: Partial<EstimateDraft>) => void;
  onLine: (index: number, fields: Partial<EstimateDraftLine>) => void;
}

const NOTE =
  "Automatic comparisons require the same explicit specification key and unit. Missing matches are flagged. Selecting a particular supplier product overrides the estimate strategy.";

/** The estimate's pricing strategy and each line's price source and specification key. */
export function SupplierTools({ draft, added, calculation, suppliers, products, onDraft, onLine }: SupplierToolsProps) {
  // Drawn only while open: each line's choices scan the whole price list.
  const [open, setOpen] = useState(false);
  const abbreviations = useMemo(() => new Map(suppliers.map((supplier) => [supplier.id, supplier.abbreviation])), [suppliers]);
  // A long estimate's lines a page at a time, as in the line table; the added ones keyed from the first of them.
  const { top, addedFrom, drawn, total, more } = useDrawnLines(draft.lines.length, added);
  const line = (index: number, key: number | string) => (
    <LinePricing
      key={key}
      line={draft.lines[index]}
      index={index}
      calculated={calculation?.lines[index]}
      suppliers={suppliers}
      products={products}
      abbreviations={abbreviations}
      onLine={onLine}
    />
  );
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
          {Array.from({ length: top }, (_, index) => line(index, index))}
          <ShowMore shown={drawn} total={total} onMore={more} />
          {Array.from({ length: total - addedFrom }, (_, place) => line(addedFrom + place, `added-${place}`))}
        </div>
      ) : null}
    </details>
  );
}
