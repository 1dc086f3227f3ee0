import { useCallback } from "react";
import { Dialog } from "@/components/Dialog";
import { useConfirmation } from "@/components/ConfirmDialog";
import { BusyButton, formButtonClass, formPanelClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import type { Estimate, EstimateApproval, Supplier, SupplierProduct } from "@/features/finance/api/financeRecords";
import type { FinanceWrites } from "@/features/finance/api/financeWrites";
import { formatCents } from "@/records/money";
import type { WriteOutcome } from "@/records/resourceWrite";
import type { estimateWrites } from "../api/estimateWrites";
import type { EstimateState } from "../hooks/useEstimateState";
import { useLiveCalculation } from "../hooks/useLiveCalculation";
import { CustomerApprovalForm } from "./CustomerApprovalForm";
import { CustomerDocument } from "@/features/finance/printing/components/CustomerDocument";
import { EstimateEditor } from "./EstimateEditor";
import { PurchaseListsSection } from "./PurchaseLists";
import { ShowMore, usePagedCount } from "@/components/ShowMore";

export const DISCARD_QUESTION = "Discard unsaved estimate changes?";
export const MISSING_PRICES = "Resolve missing supplier prices before opening the print preview.";
export const UNSAVED_NOTE =
  "Unsaved changes. Save the draft before recording customer approval. Purchase lists below show the last saved version.";

interface EstimatesTabProps {
  state: EstimateState;
  estimates: Estimate[];
  suppliers: Supplier[];
  products: SupplierProduct[];
  businessId: number;
  canEdit: boolean;
  today: string;
  busy: boolean;
  writes: FinanceWrites<typeof estimateWrites>;
  setNotice: (notice: string) => void;
  /** Shows a failure found before any write on the workspace's banner. */
  fail: (text: string) => void;
  onCreateInvoice: (estimateId: number) => void;
}

const documentNumber = (estimate: Estimate) => `${estimate.kind === "change_order" ? "CO" : "EST"}-${estimate.id}`;

/** The first `shown` estimates, with "Show more" while some remain undrawn. */
function EstimateList({
  estimates,
  canEdit,
  shown,
  onMore,
  onOpen,
}: {
  estimates: Estimate[];
  canEdit: boolean;
  shown: number;
  onMore: () => void;
  onOpen: (estimate: Estimate) => void;
}) {
  if (estimates.length === 0) return <p>No estimates yet.{canEdit ? " Choose New Estimate to get started." : ""}</p>;
  return (
    <>
      <ul className="divide-y divide-ink/10">
        {estimates.slice(0, shown).map((estimate) => (
          <li key={estimate.id}>
            <button
              type="button"
              className="flex w-full items-center justify-between gap-4 px-2 py-3 text-left hover:bg-ink/5"
              onClick={() => onOpen(estimate)}
            >
              <span>
                <strong>
                  {documentNumber(estimate)} · {estimate.snapshot.title}
                </strong>
                <span className="block text-sm text-graphite">
                  {estimate.snapshot.customer} · {estimate.status}
                  {estimate.parent_id !== null ? ` · from EST-${estimate.parent_id}` : ""}
                </span>
              </span>
              <span>{formatCents(estimate.snapshot.totals.total_cents)}</span>
            </button>
          </li>
        ))}
      </ul>
      <ShowMore shown={shown} total={estimates.length} onMore={onMore} />
    </>
  );
}

/** The estimates tab: the list, or the editor with preview, save, approval, revisions and change orders. */
export function EstimatesTab(props: EstimatesTabProps) {
  const { state, estimates, suppliers, products, businessId, canEdit, today, busy, writes, setNotice, fail, onCreateInvoice } =
    props;
  const { confirm, confirmation } = useConfirmation();
  // Every estimate and change order the business ever made: drawn a page at a time. The count lives
  // here, not in the list, so going back from an estimate opened further down keeps the pages drawn.
  const listed = usePagedCount(estimates.length);
  const { current, draft, changed, changeOrderParent, preview, setPreview } = state;
  const approved = current?.status === "approved";
  useLiveCalculation(state, businessId, canEdit);

  const askToDiscard = async () => !state.changed || (await confirm(DISCARD_QUESTION));
  const clearNotice = useCallback(() => setNotice(""), [setNotice]);

  const startNewEstimate = async () => {
    if (await askToDiscard()) state.openNewDraft();
  };
  const backToEstimates = async () => {
    if (await askToDiscard()) state.closeEditor();
  };

  const openPreview = async () => {
    if (current && (approved || !canEdit)) {
      setPreview(current);
      return;
    }
    const calculated = await writes.preview.run(draft);
    if (!calculated.ok) return;
    const answer = calculated.value;
    state.previewCalculated(answer);
    if (answer.missing_lines.length > 0) {
      fail(MISSING_PRICES);
      return;
    }
    setPreview({
      id: current?.id,
      kind: current?.kind ?? (changeOrderParent !== null ? "change_order" : "estimate"),
      status: "draft",
      snapshot: answer,
    });
  };

  /** Opens the estimate the service answered with, and shows the notice when there is one. */
  const openAnswer = async (sent: Promise<WriteOutcome<Estimate>>, notice?: string) => {
    const outcome = await sent;
    if (!outcome.ok) return;
    state.openEstimate(outcome.value);
    if (notice) setNotice(notice);
  };
  const save = () =>
    openAnswer(writes.save.run({ draft, estimateId: current?.id ?? null, changeOrderParent }), "Estimate saved.");
  const approve = (estimateId: number, approval: EstimateApproval) =>
    openAnswer(writes.approve.run({ estimateId, approval }), "Approval recorded. Prices are frozen.");
  const revise = (estimateId: number) => openAnswer(writes.revise.run(estimateId));

  if (!state.editorOpen) {
    return (
      <section className={formPanelClass}>
        <div className="flex items-center justify-between">
          <h2 className="text-lg font-semibold">Estimates</h2>
          {canEdit ? (
            <button type="button" className={primaryButtonClass} onClick={startNewEstimate}>
              New Estimate
            </button>
          ) : null}
        </div>
        <EstimateList
          estimates={estimates}
          canEdit={canEdit}
          shown={listed.shown}
          onMore={listed.more}
          onOpen={state.openEstimate}
        />
        {confirmation}
      </section>
    );
  }

  return (
    <section className={formPanelClass}>
      <button type="button" className={secondaryButtonClass} disabled={busy} onClick={backToEstimates}>
        Back To Estimates
      </button>
      <EstimateEditor
        state={state}
        businessId={businessId}
        canEdit={canEdit}
        busy={busy}
        suppliers={suppliers}
        products={products}
        onEdit={clearNotice}
      />
      <div className="flex flex-wrap gap-2">
        <button type="button" className={formButtonClass} disabled={busy} onClick={() => void openPreview()}>
          Preview
        </button>
        {canEdit && !approved ? (
          <BusyButton
            busy={writes.save.isPending}
            type="button"
            className={primaryButtonClass}
            disabled={busy}
            onClick={() => void save()}
          >
            Save
          </BusyButton>
        ) : null}
      </div>
      {current ? (
        <div className="space-y-3 border-t border-ink/10 pt-3">
          {changed ? <p className="text-sm">{UNSAVED_NOTE}</p> : null}
          {canEdit && !approved && !changed ? (
            <CustomerApprovalForm
              key={current.id}
              estimate={current}
              today={today}
              busy={busy}
              approving={writes.approve.isPending}
              onApprove={(approval) => void approve(current.id, approval)}
            />
          ) : null}
          {canEdit && approved ? (
            <div className="flex flex-wrap gap-2">
              <BusyButton
                busy={writes.revise.isPending}
                busyLabel="Creating…"
                type="button"
                className={formButtonClass}
                disabled={busy}
                onClick={() => void revise(current.id)}
              >
                Create revision
              </BusyButton>
              {current.kind === "estimate" ? (
                <button type="button" className={formButtonClass} disabled={busy} onClick={() => state.startChangeOrder(current)}>
                  New change order
                </button>
              ) : null}
              <button type="button" className={formButtonClass} onClick={() => onCreateInvoice(current.id)}>
                Create invoice
              </button>
            </div>
          ) : null}
          <PurchaseListsSection snapshot={current.snapshot} />
        </div>
      ) : null}
      {preview ? (
        <Dialog title="Estimate Preview" wide onClose={() => setPreview(null)}>
          {changed || !current ? (
            <p className="mb-3 text-sm font-medium">Unsaved Preview · Save the estimate to keep these changes.</p>
          ) : null}
          <CustomerDocument estimate={preview} inline />
        </Dialog>
      ) : null}
      {confirmation}
    </section>
  );
}
