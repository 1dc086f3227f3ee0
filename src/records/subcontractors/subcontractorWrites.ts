/**
 * The subcontractors' writes. Each one reads again everything a change of the
 * register touches (SUBCONTRACTOR_WRITE_INVALIDATIONS: the register, the
 * details, the payment summary and the history timeline). A deleted document or
 * payment is offered back in the undo bar, posted again as it was.
 */
import type { QueryClient } from "@tanstack/react-query";
import { ApiError } from "@/lib/api";
import { refreshReads, writeOptions } from "../resourceWrite";
import {
  documentUndoBody,
  paymentUndoBody,
  type NewSubcontractor,
  type NewSubcontractorDocument,
  type NewSubcontractorPayment,
  type SubcontractorChanges,
  type SubcontractorDocument,
  type SubcontractorPayment,
  type SubcontractorPaymentChanges,
} from "./subcontractorRecords";
import {
  addSubcontractorDocument,
  addSubcontractorPayment,
  archiveSubcontractor,
  createSubcontractor,
  deleteSubcontractorDocument,
  deleteSubcontractorPayment,
  deleteSubcontractorPermanently,
  restoreSubcontractor,
  SUBCONTRACTOR_WRITE_INVALIDATIONS,
  updateSubcontractor,
  updateSubcontractorPayment,
} from "./subcontractorsApi";

export const SUBCONTRACTOR_WRITE_FAILED = "The change could not be saved. Please try again.";

function subcontractorChange<TInput, TResult>(
  write: (input: TInput) => Promise<TResult>,
  failureText = SUBCONTRACTOR_WRITE_FAILED,
) {
  return writeOptions({ write, failureText, refreshes: SUBCONTRACTOR_WRITE_INVALIDATIONS });
}

export const subcontractorWrites = {
  create: subcontractorChange((body: NewSubcontractor) => createSubcontractor(body)),
  update: subcontractorChange(({ subcontractorId, changes }: { subcontractorId: number; changes: SubcontractorChanges }) =>
    updateSubcontractor(subcontractorId, changes),
  ),
  archive: subcontractorChange((subcontractorId: number) => archiveSubcontractor(subcontractorId)),
  restore: subcontractorChange((subcontractorId: number) => restoreSubcontractor(subcontractorId)),
  deletePermanently: subcontractorChange((subcontractorId: number) => deleteSubcontractorPermanently(subcontractorId)),
  addDocument: subcontractorChange(
    ({ subcontractorId, document }: { subcontractorId: number; document: NewSubcontractorDocument }) =>
      addSubcontractorDocument(subcontractorId, document),
  ),
  deleteDocument: writeOptions({
    ...subcontractorChange((document: SubcontractorDocument) => deleteSubcontractorDocument(document.id)),
    undo: (_answer: unknown, document: SubcontractorDocument) => ({
      message: "Document deleted.",
      revert: () => addSubcontractorDocument(document.subcontractor_id, documentUndoBody(document)),
    }),
  }),
  addPayment: subcontractorChange(({ subcontractorId, payment }: { subcontractorId: number; payment: NewSubcontractorPayment }) =>
    addSubcontractorPayment(subcontractorId, payment),
  ),
  updatePayment: subcontractorChange(
    ({ paymentId, changes }: { paymentId: number; changes: SubcontractorPaymentChanges }) =>
      updateSubcontractorPayment(paymentId, changes),
    "Unable to save this payment.",
  ),
  deletePayment: writeOptions({
    ...subcontractorChange((payment: SubcontractorPayment) => deleteSubcontractorPayment(payment.id)),
    undo: (_answer: unknown, payment: SubcontractorPayment) => ({
      message: "Payment deleted.",
      revert: () => addSubcontractorPayment(payment.subcontractor_id, paymentUndoBody(payment)),
    }),
  }),
};

/** After a refusal because the record changed meanwhile, reads the latest, so that reopening it starts from there. */
export async function refreshAfterConflict(queryClient: QueryClient, failure: unknown): Promise<void> {
  if (failure instanceof ApiError && failure.status === 409) await refreshReads(queryClient, SUBCONTRACTOR_WRITE_INVALIDATIONS);
}
