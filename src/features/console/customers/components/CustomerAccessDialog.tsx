import type { ConsoleCustomer } from "@/features/console/api/consoleRecords";
import { ConsoleDialog } from "@/features/console/components/ConsoleDialog";
import { ErrorNotice } from "@/components/form";
import {
  consoleDangerButtonClass,
  consoleSecondaryButtonClass,
  consoleSuccessButtonClass,
} from "@/features/console/components/consoleStyles";

export interface CustomerAccessDialogProps {
  customer: ConsoleCustomer;
  pending: boolean;
  error: string | null;
  onClose: () => void;
  onConfirm: () => void;
}

/** Suspends a customer's sign-in access, or restores it when an operator suspended it. */
export function CustomerAccessDialog({ customer, pending, error, onClose, onConfirm }: CustomerAccessDialogProps) {
  const restoring = customer.access_suspended_by_admin;
  const email = customer.email ? ` (${customer.email})` : "";
  return (
    <ConsoleDialog
      title={restoring ? "Restore Customer Access" : "Suspend Customer Access"}
      eyebrow="Mission Control access"
      onClose={onClose}
      blocked={pending}
    >
      <p className="text-sm text-ink">
        {restoring ? "You are about to restore access for " : "You are about to suspend "}
        <strong>{customer.name}</strong>
        {email}.
      </p>
      {restoring ? (
        <div className="mt-4 rounded-lg border border-success/30 bg-success-muted px-4 py-3 text-sm text-ink">
          <p className="font-semibold">Restore sign-in access?</p>
          <p className="mt-1">Restoring gives the customer’s users back the access settings they had before the suspension.</p>
        </div>
      ) : (
        <div className="mt-4 rounded-lg border border-warning-border bg-warning-muted px-4 py-3 text-sm text-ink">
          <p className="font-semibold">Suspend sign-in access?</p>
          <p className="mt-1">Suspension disables customer access.</p>
          <p className="mt-1">It deletes neither the account, its tenant data nor its history.</p>
        </div>
      )}
      <p className="mt-3 text-xs text-graphite">This action is recorded in the access audit trail.</p>
      {error && (
        <div className="mt-4">
          <ErrorNotice>{error}</ErrorNotice>
        </div>
      )}
      <div className="mt-5 flex flex-wrap justify-end gap-2">
        <button type="button" className={consoleSecondaryButtonClass} onClick={onClose} disabled={pending}>
          Cancel
        </button>
        <button
          type="button"
          className={restoring ? consoleSuccessButtonClass : consoleDangerButtonClass}
          onClick={onConfirm}
          disabled={pending}
        >
          {restoring ? (pending ? "Restoring…" : "Confirm Restore Access") : pending ? "Suspending…" : "Confirm Suspend"}
        </button>
      </div>
    </ConsoleDialog>
  );
}
