import { ConfirmDialog } from "@/components/ConfirmDialog";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";

interface DeleteContactDialogProps {
  name: string;
  deleting: boolean;
  error: string | null;
  onCancel: () => void;
  onConfirm: () => void;
}

/** Asks before a contact and its business links are removed for good; stays open after a failure. */
export function DeleteContactDialog({ name, deleting, error, onCancel, onConfirm }: DeleteContactDialogProps) {
  // The mobile back button closes the question, and does nothing while the delete runs.
  useAndroidBackLayer(true, deleting ? null : onCancel);
  return (
    <ConfirmDialog
      title={`Delete ${name}?`}
      question="This permanently removes the contact and its business links. This action cannot be undone."
      confirmLabel={deleting ? "Deleting" : "Delete Contact"}
      cancelLabel="Cancel"
      danger
      role="alertdialog"
      busy={deleting}
      error={error}
      onConfirm={onConfirm}
      onCancel={onCancel}
    />
  );
}
