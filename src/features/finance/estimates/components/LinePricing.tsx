import { memo, useMemo } from "react";
import { Field, WindowedSelectField, formInputClass } from "@/components/form";
import type { WindowedSelectSection } from "@/components/WindowedSelect";
import type { EstimateDraftLine, EstimateSnapshotLine, Supplier, SupplierProduct } from "@/features/finance/api/financeRecords";
import { candidateProducts, changeKey, lineSupplier, pickPricing, pricingValue } from "@/features/finance/lib/estimateRules";
import { formatCents } from "@/records/money";

interface LinePricingProps {
  line: EstimateDraftLine;
  index: number;
  calculated: EstimateSnapshotLine | undefined;
  suppliers: Supplier[];
  products: SupplierProduct[];
  /** Each supplier's abbreviation by its id. */
  abbreviations: Map<number, string>;
  onLine: (index: number, fields: Partial<EstimateDraftLine>) => void;
}

function pricingSections(
  line: Pick<EstimateDraftLine, "unit" | "equivalence_key">,
  products: SupplierProduct[],
  abbreviations: Map<number, string>,
): WindowedSelectSection[] {
  return [
    {
      key: "pricing",
      label: null,
      options: [
        { value: "manual", label: "Manual Price" },
        { value: "auto", label: "Use Estimate Strategy" },
        ...candidateProducts(line, products).map((product) => ({
          value: String(product.id),
          label: `${abbreviations.get(product.supplier_id) ?? ""} · ${product.sku} · ${formatCents(product.price_cents)}`,
        })),
      ],
    },
  ];
}

/**
 * One line in "Supplier Tools": its price source and specification key. A price list can hold thousands of
 * products with the line's unit, so the choice draws only the options in view; its candidates are worked out
 * again only when the line's unit or key changes, not while another line is typed in.
 */
export const LinePricing = memo(function LinePricing({
  line,
  index,
  calculated,
  suppliers,
  products,
  abbreviations,
  onLine,
}: LinePricingProps) {
  const number = index + 1;
  const { unit, equivalence_key: key } = line;
  const sections = useMemo(
    () => pricingSections({ unit, equivalence_key: key }, products, abbreviations),
    [unit, key, products, abbreviations],
  );
  const supplier = lineSupplier(line, calculated, products, suppliers);
  return (
    <div className="space-y-2 border-t border-ink/10 pt-2">
      <h4 className="text-sm font-semibold">
        Line {number}
        {line.description ? ` · ${line.description}` : ""}
      </h4>
      <div className="grid gap-2 sm:grid-cols-2">
        <WindowedSelectField
          caption="Pricing"
          label={`Line ${number} pricing`}
          value={pricingValue(line)}
          sections={sections}
          onChange={(value) => onLine(index, pickPricing(value, products))}
        />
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
});
