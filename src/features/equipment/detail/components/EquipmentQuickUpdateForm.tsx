import type { FormEvent } from "react";
import { Save } from "lucide-react";
import { formInputClass, primaryButtonClass, BusyButton } from "@/components/form";
import { useResourceWrite } from "@/records/resourceWrite";
import type { Equipment } from "@/features/equipment/api/equipmentRecords";
import { equipmentWrites, type ErrorBanner } from "@/features/equipment/api/equipmentWrites";
import { useDraft } from "@/features/equipment/hooks/useDraft";
import { quickUpdateBody, quickUpdateDraft } from "../lib/detailsDraft";
import { ConditionFields } from "@/features/equipment/components/recordFields";

interface EquipmentQuickUpdateFormProps {
  equipment: Equipment;
  /** Where a refused save says why; the form keeps what was typed. */
  banner: ErrorBanner;
}

/** The field values a crew changes most: reading, place, status, priority and a short note. Mounted afresh per record. */
export function EquipmentQuickUpdateForm({ equipment, banner }: EquipmentQuickUpdateFormProps) {
  const { draft, change, set } = useDraft(() => quickUpdateDraft(equipment));
  const save = useResourceWrite(equipmentWrites.quickUpdate, banner);
  const saving = save.isPending;

  function submit(event: FormEvent) {
    event.preventDefault();
    if (saving) return;
    void save.run({ id: equipment.id, body: quickUpdateBody(draft) });
  }

  return (
    <form aria-label="Quick update" onSubmit={submit} className="space-y-3 rounded-xl border border-ink/10 bg-surface p-4">
      <div className="grid items-end gap-3 sm:grid-cols-2 xl:grid-cols-[minmax(0,1.4fr)_repeat(3,minmax(0,1fr))_auto]">
        <ConditionFields values={draft} onChange={change} />
        <BusyButton busy={saving} className={`${primaryButtonClass} disabled:opacity-60`} disabled={saving}>
          <Save aria-hidden="true" className="size-4" />
          Save
        </BusyButton>
      </div>
      <textarea
        aria-label="Fast field note"
        placeholder="Fast field note"
        rows={2}
        className={formInputClass}
        value={draft.notes}
        onChange={(event) => set("notes")(event.target.value)}
      />
    </form>
  );
}
