import { useCallback, useEffect, useMemo } from "react";
import { Field, formButtonClass, formInputClass } from "@/components/form";
import { CompanyLogoUpload } from "@/components/CompanyLogoUpload";
import type { EstimateDraft, EstimateDraftLine, Supplier, SupplierProduct } from "@/features/finance/api/financeRecords";
import { useAddedLines } from "../hooks/useDrawnLines";
import type { EstimateState } from "../hooks/useEstimateState";
import { newEstimateLine } from "@/features/finance/lib/estimateDraft";
import { EstimateCalculation } from "@/features/finance/printing/components/EstimateCalculation";
import { EstimateLineTable } from "./EstimateLineTable";
import { FinanceProjectSelect } from "./FinanceProjectSelect";
import { PricingControls } from "./PricingControls";
import { SmallPrintEditor } from "@/features/finance/small-print/components/SmallPrintEditor";
import { SupplierTools } from "./SupplierTools";

export const APPROVED_NOTE =
  "Approved price snapshot. Create a revision for changes before billing, or a change order after billing.";

interface EstimateEditorProps {
  state: EstimateState;
  businessId: number;
  canEdit: boolean;
  busy: boolean;
  suppliers: Supplier[];
  products: SupplierProduct[];
  /** Called on every edit (the workspace clears its notice). */
  onEdit: () => void;
}

function editorHeading({ current, changeOrderParent }: EstimateState): string {
  if (current) return `${current.kind === "change_order" ? "Change Order CO" : "Estimate EST"}-${current.id}`;
  if (changeOrderParent !== null) return `New change order for EST-${changeOrderParent}`;
  return "New estimate";
}

/** The draft's fields, lines, pricing, live total and small print. */
export function EstimateEditor({ state, businessId, canEdit, busy, suppliers, products, onEdit }: EstimateEditorProps) {
  const {
    draft,
    current,
    calculation,
    calculating,
    calculationError,
    profitAsMarkup,
    patchDraft,
    patchLine: patchOneLine,
  } = state;
  const approved = current?.status === "approved";
  const productsById = useMemo(() => new Map(products.map((product) => [product.id, product])), [products]);

  const patch = useCallback(
    (fields: Partial<EstimateDraft>) => {
      patchDraft(fields);
      onEdit();
    },
    [patchDraft, onEdit],
  );
  const patchLine = useCallback(
    (index: number, fields: Partial<EstimateDraftLine>) => {
      patchOneLine(index, fields);
      onEdit();
    },
    [patchOneLine, onEdit],
  );
  // Lines added here stay drawn after a long estimate's undrawn lines (see useDrawnLines).
  const { added, noteAdded, noteRemoved } = useAddedLines(draft.lines.length);
  const addLine = () => {
    patch({ lines: [...draft.lines, { ...newEstimateLine("material"), taxable: false }] });
    noteAdded();
  };
  const { removeLine: removeOneLine } = state;
  const removeLine = useCallback(
    (index: number) => {
      noteRemoved(index);
      removeOneLine(index);
      onEdit();
    },
    [noteRemoved, removeOneLine, onEdit],
  );

  // Older estimates priced profit as a margin; an editable one is moved to markup with the same percent.
  useEffect(() => {
    if (draft.profit_mode === "margin" && !approved && canEdit) profitAsMarkup();
  }, [draft.profit_mode, approved, canEdit, profitAsMarkup]);

  return (
    <fieldset disabled={approved || busy || !canEdit} className="min-w-0 space-y-4">
      <h2 className="text-lg font-semibold">{editorHeading(state)}</h2>
      {approved ? <p className="text-sm text-graphite">{APPROVED_NOTE}</p> : null}
      <div className="grid gap-3 md:grid-cols-3">
        <Field label="Estimate title">
          <input className={formInputClass} value={draft.title} onChange={(event) => patch({ title: event.target.value })} />
        </Field>
        <Field label="Customer">
          <input
            className={formInputClass}
            value={draft.customer}
            onChange={(event) => patch({ customer: event.target.value })}
          />
        </Field>
        <FinanceProjectSelect
          businessId={businessId}
          value={draft.project_id}
          onChange={(projectId) => patch({ project_id: projectId })}
        />
      </div>
      <details>
        <summary className="cursor-pointer font-semibold">Company branding & terms</summary>
        <div className="mt-2 space-y-3">
          <Field label="Company name">
            <input
              className={formInputClass}
              value={draft.company_name}
              onChange={(event) => patch({ company_name: event.target.value })}
            />
          </Field>
          <CompanyLogoUpload value={draft.logo_url} onChange={(logo) => patch({ logo_url: logo })} />
          <Field label="Contact information">
            <textarea
              className={formInputClass}
              rows={3}
              value={draft.company_contact}
              onChange={(event) => patch({ company_contact: event.target.value })}
            />
          </Field>
        </div>
      </details>
      <SupplierTools
        draft={draft}
        added={added}
        calculation={calculation}
        suppliers={suppliers}
        products={products}
        onDraft={patch}
        onLine={patchLine}
      />
      <EstimateLineTable
        lines={draft.lines}
        added={added}
        calculatedLines={calculation?.lines}
        productsById={productsById}
        onLine={patchLine}
        onRemove={removeLine}
      />
      <button type="button" className={formButtonClass} onClick={addLine}>
        Add Line Item
      </button>
      <PricingControls draft={draft} approved={approved} onDraft={patch} />
      <div aria-busy={calculating} className="space-y-1 text-right">
        {calculation ? (
          <EstimateCalculation snapshot={calculation} totalLabel={calculationError ? "Last Calculated Total" : "Total"} />
        ) : null}
        {calculating ? <p role="status">Updating Total…</p> : null}
        {calculationError ? (
          <p role="alert" className="text-sm text-red-700">
            {calculationError}
          </p>
        ) : null}
      </div>
      <details>
        <summary className="cursor-pointer font-semibold">Small Print</summary>
        <div className="mt-2">
          <SmallPrintEditor
            businessId={businessId}
            value={draft.terms}
            onChange={(terms) => patch({ terms })}
            disabled={approved || busy || !canEdit}
            canSave={canEdit && !approved}
          />
        </div>
      </details>
    </fieldset>
  );
}
