import { useId, useState } from "react";
import { AlertTriangle } from "lucide-react";
import { useResourceWrite } from "@/records/resourceWrite";
import type { ConsoleCustomer } from "@/features/console/api/consoleRecords";
import { useCustomerDeletionPreview } from "@/features/console/api/consoleQueries";
import { consoleWrites } from "@/features/console/api/consoleWrites";
import { canConfirmDeletion } from "../lib/deletionRule";
import { ConsoleDialog } from "@/features/console/components/ConsoleDialog";
import { ErrorNotice, formInputClass } from "@/components/form";
import {
  consoleDangerButtonClass,
  consoleSecondaryButtonClass,
  dangerBoxClass,
} from "@/features/console/components/consoleStyles";

const PRODUCTION = "production";

export interface CustomerDeletionDialogProps {
  customer: ConsoleCustomer;
  onClose: () => void;
  onDeleted: () => void;
}

/** Deletes a customer for good, after the service's preview and the customer's name typed exactly. */
export function CustomerDeletionDialog({ customer, onClose, onDeleted }: CustomerDeletionDialogProps) {
  const fieldId = useId();
  const [typedName, setTypedName] = useState("");
  const [skipBackup, setSkipBackup] = useState(false);
  const { data: preview } = useCustomerDeletionPreview(customer.id);
  // Its refresh runs even when the dialog was closed meanwhile: the list must lose the customer.
  const deletion = useResourceWrite(consoleWrites.deleteConsoleCustomer, { onSuccess: onDeleted });
  const canSkipBackup = preview?.can_skip_backup === true;
  const enabled = canConfirmDeletion({ preview, typedName, customerName: customer.name, deleting: deletion.isPending });

  const chipClass = !preview
    ? "border-ink/15 text-graphite"
    : preview.environment === PRODUCTION
      ? "border-danger-border bg-danger-muted text-danger"
      : "border-success/30 bg-success-muted text-success";

  const submit = () => {
    if (!enabled) return;
    void deletion.run({ customerId: customer.id, confirmationName: typedName, skipBackup: canSkipBackup && skipBackup });
  };

  return (
    <ConsoleDialog
      title="Permanently Delete Customer"
      eyebrow="Irreversible action"
      danger
      onClose={onClose}
      blocked={deletion.isPending}
    >
      <p className="flex flex-wrap items-center gap-2 text-sm text-ink">
        <strong>{customer.name}</strong>
        <span className={`rounded-full border px-2.5 py-0.5 text-xs font-semibold ${chipClass}`}>
          {preview ? preview.environment : "Checking environment"}
        </span>
      </p>

      {preview && preview.blockers.length > 0 && (
        <div className={`mt-4 ${dangerBoxClass}`}>
          <p className="flex items-center gap-2 font-semibold">
            <AlertTriangle aria-hidden="true" className="h-4 w-4" />
            Deletion blocked
          </p>
          <ul className="mt-2 list-disc pl-6">
            {preview.blockers.map((blocker, index) => (
              <li key={index}>{blocker}</li>
            ))}
          </ul>
        </div>
      )}

      <h3 className="mt-5 text-sm font-semibold text-ink">Resources permanently removed</h3>
      <ul className="mt-2 divide-y divide-ink/10 rounded-lg border border-ink/10">
        {(preview?.resources ?? []).map((entry) => (
          <li key={entry.resource} className="flex items-start justify-between gap-4 px-3 py-2 text-sm">
            <div className="min-w-0">
              <p className="font-semibold break-words text-ink">{entry.resource}</p>
              <p className="break-words text-graphite">{entry.description}</p>
            </div>
            <span className="shrink-0 font-semibold text-ink tabular-nums">{entry.count}</span>
          </li>
        ))}
      </ul>

      <div className="mt-4 rounded-lg border border-ink/10 bg-linen px-4 py-3 text-sm text-ink">
        <p>
          {preview?.requires_backup
            ? "A verified final backup is required."
            : "A verified final backup will be created by default."}
        </p>
        {canSkipBackup && (
          <label className="mt-2 flex items-start gap-2">
            <input
              type="checkbox"
              className="mt-1"
              checked={skipBackup}
              onChange={(event) => setSkipBackup(event.target.checked)}
            />
            <span>Skip backup for this clearly identified local disposable test customer.</span>
          </label>
        )}
      </div>

      <form
        className="mt-4"
        onSubmit={(event) => {
          event.preventDefault();
          submit();
        }}
      >
        <label htmlFor={fieldId} className="mb-2 block text-sm font-medium text-graphite">
          Type <span className="font-semibold text-ink select-all">{customer.name}</span> to confirm
        </label>
        <input
          id={fieldId}
          className={formInputClass}
          value={typedName}
          onChange={(event) => setTypedName(event.target.value)}
          autoComplete="off"
          autoCorrect="off"
          autoCapitalize="off"
          spellCheck={false}
        />

        {deletion.error && (
          <div className="mt-4">
            <ErrorNotice>{deletion.error}</ErrorNotice>
          </div>
        )}

        <div className="mt-5 flex flex-wrap justify-end gap-2">
          <button type="button" className={consoleSecondaryButtonClass} onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className={consoleDangerButtonClass} disabled={!enabled}>
            {deletion.isPending ? "Deleting…" : "Permanently Delete Customer"}
          </button>
        </div>
      </form>
    </ConsoleDialog>
  );
}
