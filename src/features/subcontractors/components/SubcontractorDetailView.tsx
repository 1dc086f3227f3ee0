/** Everything about the shown subcontractor: header, actions, totals, compliance, details, documents and payments. */
import { useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useUndo } from "@/lib/undo";
import type { BadgeBusiness } from "@/components/BusinessBadge";
import {
  addSubcontractorDocument,
  addSubcontractorPayment,
  deleteSubcontractorDocument,
  deleteSubcontractorPayment,
  documentUndoBody,
  invalidateSubcontractorQueries,
  paymentUndoBody,
  updateSubcontractor,
  updateSubcontractorPayment,
  useSubcontractorDetail,
  type SubcontractorDocument,
  type SubcontractorPayment,
  type ValueList,
} from "@/records/subcontractors";
import { detailsBody } from "../lib/subcontractorForms";
import { useSubcontractorWrite } from "../hooks/useSubcontractorWrite";
import { ComplianceCard } from "./ComplianceChip";
import { DetailsForm } from "./DetailsForm";
import { FormAlert } from "./FormAlert";
import { SubcontractorActionBar, SubcontractorHeaderCard } from "./SubcontractorHeader";
import { SubcontractorDocumentForm, SubcontractorDocumentList } from "./SubcontractorDocuments";
import { SubcontractorPaymentForm, SubcontractorPaymentList, type OfferedProject } from "./SubcontractorPayments";
import { SubcontractorTotalsTiles } from "./Tiles";

export interface LifecycleActions {
  busy: boolean;
  error: string | null;
  onTogglePreferred: () => void;
  onArchive: () => void;
  onRestore: () => void;
  onDelete: () => void;
}

export function SubcontractorDetailView({
  subcontractorId,
  businesses,
  businessOptions,
  projects,
  lifecycle,
}: {
  subcontractorId: number;
  businesses: ReadonlyMap<number, BadgeBusiness & { timezone?: string | null }>;
  businessOptions: ValueList;
  projects: readonly OfferedProject[];
  lifecycle: LifecycleActions;
}) {
  const queryClient = useQueryClient();
  const { registerUndo } = useUndo();
  const detailQuery = useSubcontractorDetail(subcontractorId);
  const details = useSubcontractorWrite();
  const documentAdd = useSubcontractorWrite();
  const paymentAdd = useSubcontractorWrite();
  const paymentUpdate = useSubcontractorWrite();
  const removal = useSubcontractorWrite();
  const [detailsError, setDetailsError] = useState<string | null>(null);
  const [listError, setListError] = useState<string | null>(null);

  const detail = detailQuery.data;
  if (!detail || detail.subcontractor.id !== subcontractorId) {
    return <p className="text-sm text-graphite">Select a subcontractor to view details.</p>;
  }
  const { subcontractor } = detail;
  const refresh = () => invalidateSubcontractorQueries(queryClient);

  const deleteDocument = async (document: SubcontractorDocument) => {
    setListError(null);
    const { error } = await removal.run(() => deleteSubcontractorDocument(document.id));
    if (error) return setListError(error);
    const ownerId = subcontractorId;
    registerUndo({
      message: "Document deleted.",
      onUndo: async () => {
        await addSubcontractorDocument(ownerId, documentUndoBody(document));
        await refresh();
      },
    });
  };
  const deletePayment = async (payment: SubcontractorPayment) => {
    setListError(null);
    const { error } = await removal.run(() => deleteSubcontractorPayment(payment.id));
    if (error) return setListError(error);
    const ownerId = subcontractorId;
    registerUndo({
      message: "Payment deleted.",
      onUndo: async () => {
        await addSubcontractorPayment(ownerId, paymentUndoBody(payment));
        await refresh();
      },
    });
  };

  return (
    <div className="space-y-4">
      <SubcontractorHeaderCard subcontractor={subcontractor} business={businesses.get(subcontractor.business_id)} />
      <FormAlert message={lifecycle.error} />
      <SubcontractorActionBar subcontractor={subcontractor} {...lifecycle} busy={lifecycle.busy || details.pending} />
      <SubcontractorTotalsTiles totals={detail.totals} />
      <ComplianceCard subcontractor={subcontractor} />
      <DetailsForm
        key={subcontractor.id}
        subcontractor={subcontractor}
        businessOptions={businessOptions}
        isSaving={details.pending}
        error={detailsError}
        onSave={async (values) => {
          setDetailsError(null);
          const { error } = await details.run(() => updateSubcontractor(subcontractor.id, detailsBody(values)));
          setDetailsError(error);
        }}
      />
      <FormAlert message={listError} />
      <SubcontractorDocumentForm
        key={`documents-${subcontractor.id}`}
        isSaving={documentAdd.pending}
        onSubmit={async (body) => (await documentAdd.run(() => addSubcontractorDocument(subcontractor.id, body))).error}
      />
      <SubcontractorDocumentList documents={detail.documents} onDelete={(document) => void deleteDocument(document)} />
      <SubcontractorPaymentForm
        key={`payments-${subcontractor.id}`}
        subcontractor={subcontractor}
        projects={projects}
        businesses={businesses}
        isSaving={paymentAdd.pending}
        onSubmit={async (body) => (await paymentAdd.run(() => addSubcontractorPayment(subcontractor.id, body))).error}
      />
      <SubcontractorPaymentList
        key={`payment-list-${subcontractor.id}`}
        payments={detail.payments}
        projects={projects}
        isSaving={paymentUpdate.pending}
        onSave={async (payment, body) =>
          (await paymentUpdate.run(() => updateSubcontractorPayment(payment.id, body), "Unable to save this payment.")).error
        }
        onDelete={(payment) => void deletePayment(payment)}
      />
    </div>
  );
}
