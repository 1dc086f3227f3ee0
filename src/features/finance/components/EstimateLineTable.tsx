import { memo } from "react";
import { formInputClass, secondaryButtonClass } from "@/components/form";
import type { EstimateDraftLine, EstimateSnapshotLine, SupplierProduct } from "../api/financeRecords";
import { decimalTextToCents } from "../lib/estimateRules";
import { formatCents } from "@/records/money";

interface LineRowProps {
  line: EstimateDraftLine;
  index: number;
  calculated: EstimateSnapshotLine | undefined;
  product: SupplierProduct | undefined;
  onLine: (index: number, fields: Partial<EstimateDraftLine>) => void;
  onRemove: (index: number) => void;
}

function unitPriceText(calculated: EstimateSnapshotLine | undefined, product: SupplierProduct | undefined): string {
  const cents = calculated ? decimalTextToCents(calculated.unit_price) : null;
  if (cents !== null) return formatCents(cents);
  if (product) return formatCents(product.price_cents);
  return "Preview";
}

/** One line; unchanged lines are not drawn again while another is typed in. */
const LineRows = memo(function LineRows({ line, index, calculated, product, onLine, onRemove }: LineRowProps) {
  const number = index + 1;
  const typedPrice = line.source === "manual" || line.kind === "labor";
  const shade = index % 2 === 0 ? "bg-ink/5" : "";
  return (
    <>
      <tr role="row" className={shade}>
        <td role="cell" className="p-1">
          <input
            aria-label={`Line ${number} description`}
            placeholder="Enter A Line Item"
            className={formInputClass}
            value={line.description}
            onChange={(event) => onLine(index, { description: event.target.value })}
          />
        </td>
        <td role="cell" className="p-1">
          <input
            aria-label={`Line ${number} quantity`}
            type="number"
            min="0.0001"
            step="any"
            className={formInputClass}
            value={line.quantity}
            onChange={(event) => onLine(index, { quantity: event.target.value })}
          />
        </td>
        <td role="cell" className="p-1 text-right">
          {typedPrice ? (
            <input
              aria-label={`Line ${number} unit cost`}
              type="number"
              min="0"
              step="0.01"
              className={formInputClass}
              value={line.unit_price}
              onChange={(event) => onLine(index, { unit_price: event.target.value })}
            />
          ) : (
            unitPriceText(calculated, product)
          )}
        </td>
        <td role="cell" className="p-1 text-right">
          {calculated ? formatCents(calculated.cost_cents) : "—"}
          {calculated?.missing_price ? <div className="text-sm text-red-700">Missing Price</div> : null}
        </td>
        <td role="cell" className="p-1 text-center">
          <input
            aria-label={`Line ${number} taxable`}
            type="checkbox"
            checked={line.taxable}
            onChange={(event) => onLine(index, { taxable: event.target.checked })}
          />
        </td>
        <td role="cell" className="p-1">
          <button
            type="button"
            aria-label={`Remove line ${number}`}
            className={secondaryButtonClass}
            onClick={() => onRemove(index)}
          >
            Remove
          </button>
        </td>
      </tr>
      <tr role="row" className={`estimate-line-options ${shade}`}>
        <td role="cell" colSpan={6} aria-colspan={6} className="px-1 pb-2">
          <details>
            <summary className="cursor-pointer text-sm">Options</summary>
            <label className="mt-1 block text-sm">
              Unit
              <input
                aria-label={`Line ${number} unit`}
                className={formInputClass}
                value={line.unit}
                onChange={(event) => onLine(index, { unit: event.target.value, product_id: null })}
              />
            </label>
          </details>
        </td>
      </tr>
    </>
  );
});

/** Lines drawn together: a group out of view is neither laid out nor restyled (see pages.css). */
const LINES_PER_GROUP = 25;

interface EstimateLineTableProps {
  lines: EstimateDraftLine[];
  calculatedLines: EstimateSnapshotLine[] | undefined;
  productsById: Map<number, SupplierProduct>;
  onLine: (index: number, fields: Partial<EstimateDraftLine>) => void;
  onRemove: (index: number) => void;
}

/** The draft's lines with their calculated amounts. */
export function EstimateLineTable({ lines, calculatedLines, productsById, onLine, onRemove }: EstimateLineTableProps) {
  return (
    <div className="overflow-x-auto">
      {/* Explicit roles: on screen the rows are laid out as grids, which would otherwise drop the table's meaning. */}
      <table className="estimate-lines grid-row-table w-full min-w-[600px] table-fixed text-sm" role="table">
        <colgroup>
          <col style={{ width: "55%" }} />
          <col />
          <col />
          <col />
          <col />
          <col />
        </colgroup>
        <thead role="rowgroup">
          <tr role="row" className="text-left">
            <th role="columnheader">Line Item</th>
            <th role="columnheader">Qty</th>
            <th role="columnheader">Unit Price</th>
            <th role="columnheader">Amount</th>
            <th role="columnheader">Tax</th>
            <th role="columnheader" />
          </tr>
        </thead>
        {Array.from({ length: Math.ceil(lines.length / LINES_PER_GROUP) }, (_, group) => {
          const first = group * LINES_PER_GROUP;
          const count = Math.min(LINES_PER_GROUP, lines.length - first);
          return (
            <tbody key={group} role="rowgroup" style={{ containIntrinsicSize: `auto ${count * 5}rem` }}>
              {lines.slice(first, first + count).map((line, offset) => (
                <LineRows
                  key={first + offset}
                  line={line}
                  index={first + offset}
                  calculated={calculatedLines?.[first + offset]}
                  product={line.product_id === null ? undefined : productsById.get(line.product_id)}
                  onLine={onLine}
                  onRemove={onRemove}
                />
              ))}
            </tbody>
          );
        })}
      </table>
    </div>
  );
}
