import type { EstimateSnapshot } from "@/features/finance/api/financeRecords";
import { calculationRows, type CalculationRow } from "../lib/calculationRows";

export function CalculationList({ rows, label }: { rows: CalculationRow[]; label: string }) {
  return (
    <dl aria-label={label} className="ml-auto max-w-sm space-y-1 text-sm">
      {rows.map((row) => (
        <div
          key={row.label}
          className={row.total ? "mt-2 border-t border-current pt-2 text-base font-bold" : "flex justify-between gap-4"}
        >
          <dt>{row.label}</dt>
          <dd className="text-right">{row.amount}</dd>
        </div>
      ))}
    </dl>
  );
}

/** The service's calculation of an estimate, as the editor and the customer document show it. */
export function EstimateCalculation({ snapshot, totalLabel = "Total" }: { snapshot: EstimateSnapshot; totalLabel?: string }) {
  return <CalculationList rows={calculationRows(snapshot, totalLabel)} label="Estimate Calculation" />;
}
