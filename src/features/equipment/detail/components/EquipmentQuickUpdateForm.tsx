import { useState, type FormEvent } from "react";
import { Save } from "lucide-react";
import { formInputClass, primaryButtonClass, BusyButton } from "@/components/form";
import type { Equipment, EquipmentQuickUpdateBody } from "@/features/equipment/api/equipmentRecords";
import { useDraft } from "@/features/equipment/hooks/useDraft";
import { quickUpdateBody, quickUpdateDraft } from "../lib/detailsDraft";
import { ConditionFields } from "@/features/equipment/components/recordFields";

interface EquipmentQuickUpdateFormProps {
  equipment: Equipment;
  /** Resolves once saved and refreshed; rejects on failure (the page shows why). */
  onSave: (body: EquipmentQuickUpdateBody) => Promise<void>;
}

/** The field values a crew changes most: reading, place, status, priority and a short note. Mounted afresh per record. */
export function EquipmentQuickUpdateForm({ equipment, onSave }: EquipmentQuickUpdateFormProps) {
  const { draft, change, set } = useDraft(() => quickUpdateDraft(equipment));
  const [saving, setSaving] = useState(false);

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (saving) return;
    setSaving(true);
    try {
      await onSave(quickUpdateBody(draft));
    } catch {
      // The page error banner tells why; the form keeps what was typed.
    } finally {
      setSaving(false);
    }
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
