import { Dialog } from "../../../components/Dialog";
import { useAndroidBackLayer } from "../../../lib/mobile/androidBackLayers";
import { alertClass, primaryButtonClass, secondaryButtonClass } from "./contactStyles";

interface DeleteContactDialogProps {
  name: string;
  deleting: boolean;
  error: string | null;
  onCancel: () => void;
  onConfirm: () => void;
}

/** Asks before a contact and its business links are removed for good. */
export function DeleteContactDialog({ name, deleting, error, onCancel, onConfirm }: DeleteContactDialogProps) {
  const close = () => {
    if (!deleting) onCancel();
  };
  useAndroidBackLayer(true, deleting ? null : onCancel);
  return (
    <Dialog title={`Delete ${name}?`} busy={deleting} onClose={close}>
      <p className="text-sm text-graphite">
        This permanently removes the contact and its business links. This action cannot be undone.
      </p>
      {error && (
        <p role="alert" className={`${alertClass} mt-3`}>
          {error}
        </p>
      )}
      <div className="mt-5 flex justify-end gap-2">
        <button type="button" disabled={deleting} onClick={close} className={secondaryButtonClass}>
          Cancel
        </button>
        <button type="button" disabled={deleting} onClick={onConfirm} className={`${primaryButtonClass} bg-danger hover:bg-danger/90`}>
          {deleting ? "Deleting" : "Delete Contact"}
        </button>
      </div>
    </Dialog>
  );
}
