import { memo } from "react";
import { formInputClass, secondaryButtonClass } from "@/components/form";
import type { EstimateDraftLine, EstimateSnapshotLine, SupplierProduct } from "@/features/finance/api/financeRecords";
import { useDrawnLines } from "../hooks/useDrawnLines";
import { decimalTextToCents } from "@/features/finance/lib/estimateRules";
import { formatCents } from "@/records/money";
import { ShowMore } from "@/components/ShowMore";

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

/** Groups of the lines `from` to `to`, each with its first line and its place after `from` (what keys it). */
function lineGroups(from: number, to: number) {
  return Array.from({ length: Math.ceil((to - from) / LINES_PER_GROUP) }, (_, group) => {
    const place = group * LINES_PER_GROUP;
    return { first: from + place, place, count: Math.min(LINES_PER_GROUP, to - from - place) };
  });
}

interface EstimateLineTableProps {
  lines: EstimateDraftLine[];
  /** How many of the last lines were added in this editor: drawn whatever page the table shows. */
  added: number;
  calculatedLines: EstimateSnapshotLine[] | undefined;
  productsById: Map<number, SupplierProduct>;
  onLine: (index: number, fields: Partial<EstimateDraftLine>) => void;
  onRemove: (index: number) => void;
}

/**
 * The draft's lines with their calculated amounts. A long estimate draws its lines a page at a time under
 * "Show more"; the lines added here come after that row. Every line's values live in the draft, so a line not
 * drawn yet keeps what it holds, and a drawn one stays drawn while it is edited.
 */
export function EstimateLineTable({ lines, added, calculatedLines, productsById, onLine, onRemove }: EstimateLineTableProps) {
  const { top, addedFrom, drawn, total, more } = useDrawnLines(lines.length, added);
  // The added lines are keyed from the first of them, so a line removed above keeps their rows (and open options).
  const rowGroups = (from: number, to: number, name: string) =>
    lineGroups(from, to).map(({ first, place, count }) => (
      <tbody key={`${name}-${place}`} role="rowgroup" style={{ containIntrinsicSize: `auto ${count * 5}rem` }}>
        {lines.slice(first, first + count).map((line, offset) => (
          <LineRows
            key={place + offset}
            line={line}
            index={first + offset}
            calculated={calculatedLines?.[first + offset]}
            product={line.product_id === null ? undefined : productsById.get(line.product_id)}
            onLine={onLine}
            onRemove={onRemove}
          />
        ))}
      </tbody>
    ));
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
        {rowGroups(0, top, "lines")}
        {top < addedFrom ? (
          <tbody role="rowgroup" style={{ containIntrinsicSize: "auto 3rem" }}>
            <tr role="row" className="estimate-lines-more">
              <td role="cell" colSpan={6} aria-colspan={6} className="p-1">
                <ShowMore shown={drawn} total={total} onMore={more} />
              </td>
            </tr>
          </tbody>
        ) : null}
        {rowGroups(addedFrom, total, "added")}
      </table>
    </div>
  );
}
