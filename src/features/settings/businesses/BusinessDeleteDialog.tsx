import { Dialog } from "@/components/Dialog";
import { dangerButtonClass, secondaryButtonClass } from "@/components/form";
import type { Business } from "@/records/businesses";

interface BusinessDeleteDialogProps {
  business: Business;
  isDeleting: boolean;
  /** Why the last attempt failed, if it did. */
  error: string | null;
  onConfirm: () => void;
  onClose: () => void;
}

/** The question before a recoverable deletion; it cannot be closed while the deletion runs. */
export function BusinessDeleteDialog({ business, isDeleting, error, onConfirm, onClose }: BusinessDeleteDialogProps) {
  const close = () => {
    if (!isDeleting) onClose();
  };
  return (
    <Dialog title={`Delete ${business.name}?`} busy={isDeleting} onClose={close}>
      <div className="space-y-4">
        <p className="text-sm text-ink">
          Remove this business from your active businesses? Its data and history will be kept. You can restore it in Settings →
          Deleted Businesses.
        </p>
        {error ? (
          <p role="alert" className="text-sm text-danger">
            {error}
          </p>
        ) : null}
        <div className="flex justify-end gap-2">
          <button type="button" disabled={isDeleting} onClick={close} className={`${secondaryButtonClass} disabled:opacity-50`}>
            Cancel
          </button>
          <button type="button" disabled={isDeleting} onClick={onConfirm} className={`${dangerButtonClass} disabled:opacity-50`}>
            {isDeleting ? "Deleting…" : "Delete Business"}
          </button>
        </div>
      </div>
    </Dialog>
  );
}
