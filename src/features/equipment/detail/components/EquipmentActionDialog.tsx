import { ErrorNotice, dangerButtonClass, secondaryButtonClass } from "@/components/form";
import type { EquipmentAction } from "@/features/equipment/lib/equipmentPageState";
import { EquipmentModal } from "@/features/equipment/components/EquipmentModal";

const WARNING_BUTTON =
  "flex h-11 items-center gap-2 rounded-lg bg-amber-700 px-4 text-sm font-semibold text-white transition hover:bg-amber-800";

function actionText({ kind, equipment }: EquipmentAction) {
  if (kind === "archive") {
    return {
      title: `Archive ${equipment.name}?`,
      text: "The equipment will leave the active list. Maintenance, inspections, repairs, and reservations remain in history.",
      confirm: "Archive Equipment",
      confirmClass: WARNING_BUTTON,
    };
  }
  return {
    title: `Permanently delete ${equipment.name}?`,
    text:
      equipment.archived_at === null
        ? "This active record will first be archived, then permanently removed with its related records. This cannot be undone."
        : "This permanently removes the equipment and its related records. This cannot be undone.",
    confirm: "Permanently Delete",
    confirmClass: dangerButtonClass,
  };
}

interface EquipmentActionDialogProps {
  action: EquipmentAction;
  running: boolean;
  error: string | null;
  onCancel: () => void;
  onConfirm: () => void;
}

/** The confirmation of an archive or a permanent deletion; the page error shows inside it. */
export function EquipmentActionDialog({ action, running, error, onCancel, onConfirm }: EquipmentActionDialogProps) {
  const text = actionText(action);
  return (
    <EquipmentModal role="alertdialog" title={text.title} text={text.text} onBack={running ? null : onCancel}>
      {error ? <ErrorNotice>{error}</ErrorNotice> : null}
      <div className="flex justify-end gap-2">
        <button
          type="button"
          autoFocus
          className={`${secondaryButtonClass} disabled:opacity-60`}
          disabled={running}
          onClick={onCancel}
        >
          Cancel
        </button>
        <button type="button" className={`${text.confirmClass} disabled:opacity-60`} disabled={running} onClick={onConfirm}>
          {running ? "Working…" : text.confirm}
        </button>
      </div>
    </EquipmentModal>
  );
}
