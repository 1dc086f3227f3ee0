import { ErrorNotice, dangerButtonClass, secondaryButtonClass } from "@/components/form";
import type { EquipmentReservation } from "@/records/calendar";
import { deleteReservationText } from "../lib/reservationTexts";
import { EquipmentModal } from "@/features/equipment/components/EquipmentModal";

interface DeleteReservationDialogProps {
  reservation: EquipmentReservation;
  deleting: boolean;
  error: string | null;
  onCancel: () => void;
  onConfirm: () => void;
}

export function DeleteReservationDialog({ reservation, deleting, error, onCancel, onConfirm }: DeleteReservationDialogProps) {
  return (
    <EquipmentModal
      role="alertdialog"
      title="Delete this equipment reservation?"
      text={deleteReservationText(reservation)}
      onBack={deleting ? null : onCancel}
    >
      {error ? <ErrorNotice>{error}</ErrorNotice> : null}
      <div className="flex justify-end gap-2">
        <button
          type="button"
          autoFocus
          className={`${secondaryButtonClass} disabled:opacity-60`}
          disabled={deleting}
          onClick={onCancel}
        >
          Cancel
        </button>
        <button type="button" className={`${dangerButtonClass} disabled:opacity-60`} disabled={deleting} onClick={onConfirm}>
          {deleting ? "Deleting…" : "Delete Reservation"}
        </button>
      </div>
    </EquipmentModal>
  );
}
