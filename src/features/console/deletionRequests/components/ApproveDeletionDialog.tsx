import type { ConsoleAccountDeletionRequest } from "@/features/console/api/consoleRecords";
import { offersCustomerRecord } from "../lib/deletionHandoff";
import { ConsoleDialog } from "@/features/console/components/ConsoleDialog";
import { ErrorNotice } from "@/components/form";
import { consoleDangerButtonClass, consoleSecondaryButtonClass } from "@/features/console/components/consoleStyles";

export interface ApproveDeletionDialogProps {
  request: ConsoleAccountDeletionRequest;
  approving: boolean;
  error: string | null;
  onCancel: () => void;
  onApprove: () => void;
  /** Closes the dialog and opens the customer list on the request's customer. */
  onOpenCustomer: () => void;
}

/** The question before an approval, which runs the customer's permanent deletion. */
export function ApproveDeletionDialog({
  request,
  approving,
  error,
  onCancel,
  onApprove,
  onOpenCustomer,
}: ApproveDeletionDialogProps) {
  const cancel = () => {
    if (!approving) onCancel();
  };
  return (
    <ConsoleDialog
      role="alertdialog"
      title="Approve Permanent Account Deletion?"
      eyebrow="Account deletion request"
      danger
      onClose={cancel}
      blocked={approving}
    >
      <p className="text-sm text-ink">
        Approving <strong>{request.business_name}</strong> runs VELMORA’s existing guarded customer-deletion process. This cannot
        be undone.
      </p>
      {error && (
        <div className="mt-4">
          <ErrorNotice>{error}</ErrorNotice>
        </div>
      )}
      <div className="mt-5 flex flex-wrap justify-end gap-2">
        {offersCustomerRecord(error) && (
          <button type="button" className={`${consoleSecondaryButtonClass} mr-auto`} onClick={onOpenCustomer}>
            Open Customer Record
          </button>
        )}
        <button type="button" className={consoleSecondaryButtonClass} onClick={cancel} disabled={approving}>
          Cancel
        </button>
        <button type="button" className={consoleDangerButtonClass} onClick={onApprove} disabled={approving}>
          {approving ? "Deleting…" : "Approve and Permanently Delete"}
        </button>
      </div>
    </ConsoleDialog>
  );
}
