/** Everything about the shown subcontractor: header, actions, totals, compliance, details, documents and payments. */
import type { BadgeBusiness } from "@/components/BusinessBadge";
import type { WriteOutcome } from "@/records/resourceWrite";
import { useSubcontractorDetail, type ValueList } from "@/records/subcontractors";
import { subcontractorWrites } from "@/records/subcontractors/subcontractorWrites";
import { detailsBody } from "../lib/subcontractorForms";
import { useSubcontractorWrite } from "../hooks/useSubcontractorWrite";
import { useWriteGroup } from "@/records/writeGroup";
import { ComplianceCard } from "./ComplianceChip";
import { DetailsForm } from "./DetailsForm";
import { FormAlert } from "./FormAlert";
import { SubcontractorActionBar, SubcontractorHeaderCard } from "./SubcontractorHeader";
import { SubcontractorDocumentForm, SubcontractorDocumentList } from "./SubcontractorDocuments";
import { SubcontractorPaymentForm, SubcontractorPaymentList, type OfferedProject } from "./SubcontractorPayments";
import { SubcontractorTotalsTiles } from "./Tiles";

/** What an add or edit form is told: the failure's text, or null once the write went through. */
const failureOf = (outcome: WriteOutcome<unknown>) => (outcome.ok ? null : outcome.error);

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
  const detailQuery = useSubcontractorDetail(subcontractorId);
  const details = useSubcontractorWrite(subcontractorWrites.update);
  const documentAdd = useSubcontractorWrite(subcontractorWrites.addDocument);
  const paymentAdd = useSubcontractorWrite(subcontractorWrites.addPayment);
  const paymentUpdate = useSubcontractorWrite(subcontractorWrites.updatePayment);
  const documentDeletion = useSubcontractorWrite(subcontractorWrites.deleteDocument);
  const paymentDeletion = useSubcontractorWrite(subcontractorWrites.deletePayment);
  // The deletions from the lists wait for one another and share the error line above them; each offers its undo.
  const deletions = useWriteGroup([documentDeletion, paymentDeletion]);

  const detail = detailQuery.data;
  if (!detail || detail.subcontractor.id !== subcontractorId) {
    return <p className="text-sm text-graphite">Select a subcontractor to view details.</p>;
  }
  const { subcontractor } = detail;

  return (
    <div className="space-y-4">
      <SubcontractorHeaderCard subcontractor={subcontractor} business={businesses.get(subcontractor.business_id)} />
      <FormAlert message={lifecycle.error} />
      <SubcontractorActionBar subcontractor={subcontractor} {...lifecycle} busy={lifecycle.busy || details.isPending} />
      <SubcontractorTotalsTiles totals={detail.totals} />
      <ComplianceCard subcontractor={subcontractor} />
      <DetailsForm
        key={subcontractor.id}
        subcontractor={subcontractor}
        businessOptions={businessOptions}
        isSaving={details.isPending}
        error={details.error}
        onSave={(values) => {
          if (!details.isPending) void details.run({ subcontractorId: subcontractor.id, changes: detailsBody(values) });
        }}
      />
      <FormAlert message={deletions.error} />
      <SubcontractorDocumentForm
        key={`documents-${subcontractor.id}`}
        isSaving={documentAdd.isPending}
        onSubmit={async (document) => failureOf(await documentAdd.run({ subcontractorId: subcontractor.id, document }))}
      />
      <SubcontractorDocumentList
        documents={detail.documents}
        onDelete={(document) => void deletions.start(documentDeletion, document)}
      />
      <SubcontractorPaymentForm
        key={`payments-${subcontractor.id}`}
        subcontractor={subcontractor}
        projects={projects}
        businesses={businesses}
        isSaving={paymentAdd.isPending}
        onSubmit={async (payment) => failureOf(await paymentAdd.run({ subcontractorId: subcontractor.id, payment }))}
      />
      <SubcontractorPaymentList
        key={`payment-list-${subcontractor.id}`}
        payments={detail.payments}
        projects={projects}
        isSaving={paymentUpdate.isPending}
        onSave={async (payment, changes) => failureOf(await paymentUpdate.run({ paymentId: payment.id, changes }))}
        onDelete={(payment) => void deletions.start(paymentDeletion, payment)}
      />
    </div>
  );
}
