import { dangerButtonClass, secondaryButtonClass } from "@/components/form";
import { EquipmentModal } from "@/features/equipment/components/EquipmentModal";

/** The question before an unsaved new record is thrown away. */
export function DiscardDraftDialog({ onKeepEditing, onDiscard }: { onKeepEditing: () => void; onDiscard: () => void }) {
  return (
    <EquipmentModal
      role="alertdialog"
      title="Discard new equipment draft?"
      text="Your unsaved equipment details will be lost."
      onBack={onKeepEditing}
    >
      <div className="flex justify-end gap-2">
        <button type="button" autoFocus className={secondaryButtonClass} onClick={onKeepEditing}>
          Keep Editing
        </button>
        <button type="button" className={dangerButtonClass} onClick={onDiscard}>
          Discard Draft
        </button>
      </div>
    </EquipmentModal>
  );
}
