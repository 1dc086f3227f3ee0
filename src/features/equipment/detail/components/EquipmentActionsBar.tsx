import { CalendarPlus, PencilLine, Wrench } from "lucide-react";
import { secondaryButtonClass } from "@/components/form";

interface EquipmentActionsBarProps {
  onReserve: () => void;
  onMaintenance: () => void;
  onEdit: () => void;
}

/** The bar that stays at the top of the pane: reserves the record, jumps to the maintenance and details sections. */
export function EquipmentActionsBar({ onReserve, onMaintenance, onEdit }: EquipmentActionsBarProps) {
  const buttonClass = `${secondaryButtonClass} flex items-center gap-2 bg-surface`;
  return (
    <div
      role="toolbar"
      aria-label="Equipment actions"
      className="sticky top-0 z-10 flex flex-wrap gap-2 rounded-xl border border-ink/10 bg-surface/95 p-2 backdrop-blur"
    >
      <button type="button" className={buttonClass} onClick={onReserve}>
        <CalendarPlus aria-hidden="true" className="size-4" />
        Reserve Equipment
      </button>
      <button type="button" className={buttonClass} onClick={onMaintenance}>
        <Wrench aria-hidden="true" className="size-4" />
        Maintenance
      </button>
      <button type="button" className={buttonClass} onClick={onEdit}>
        <PencilLine aria-hidden="true" className="size-4" />
        Edit
      </button>
    </div>
  );
}
