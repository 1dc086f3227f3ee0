import { ConfirmDialog } from "@/components/ConfirmDialog";
import type { Supplier } from "@/features/finance/api/financeRecords";

interface DeleteSupplierDialogProps {
  supplier: Supplier;
  busy: boolean;
  /** The service's refusal of the last try; empty before one. */
  error: string;
  onConfirm: (supplier: Supplier) => void;
  onCancel: () => void;
}

/** The question before a supplier and its price list go; estimates and invoices keep their copies. */
export function DeleteSupplierDialog({ supplier, busy, error, onConfirm, onCancel }: DeleteSupplierDialogProps) {
  return (
    <ConfirmDialog
      title="Are You Sure?"
      danger
      busy={busy}
      error={error || undefined}
      confirmLabel="Delete Supplier"
      question={
        <>
          Delete <strong>{supplier.name}</strong> and its price list from Supplier Library? Existing estimates, invoices, and
          history will be kept.
        </>
      }
      onConfirm={() => onConfirm(supplier)}
      onCancel={onCancel}
    />
  );
}
