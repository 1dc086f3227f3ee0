import { useState, type FormEvent } from "react";
import { Save } from "lucide-react";
import { formInputClass, primaryButtonClass } from "@/components/form";
import type { Equipment, EquipmentQuickUpdateBody } from "../api/equipmentRecords";
import { quickUpdateBody, quickUpdateDraft, type QuickUpdateDraft } from "../lib/detailsDraft";
import { EDITABLE_EQUIPMENT_STATUSES, EQUIPMENT_PRIORITIES } from "../lib/equipmentEnums";
import { NotApplicableControl, SelectControl, TextControl } from "./formControls";

interface EquipmentQuickUpdateFormProps {
  equipment: Equipment;
  /** Resolves once saved and refreshed; rejects on failure (the page shows why). */
  onSave: (body: EquipmentQuickUpdateBody) => Promise<void>;
}

/** The field values a crew changes most: reading, place, status, priority and a short note. Mounted afresh per record. */
export function EquipmentQuickUpdateForm({ equipment, onSave }: EquipmentQuickUpdateFormProps) {
  const [draft, setDraft] = useState(() => quickUpdateDraft(equipment));
  const [saving, setSaving] = useState(false);
  const set =
    <K extends keyof QuickUpdateDraft>(key: K) =>
    (value: QuickUpdateDraft[K]) =>
      setDraft((current) => ({ ...current, [key]: value }));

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
        <NotApplicableControl
          label="Hours / Miles"
          type="number"
          step="0.1"
          value={draft.hoursMiles}
          onChange={set("hoursMiles")}
          notApplicable={draft.hoursMilesNa}
          onNotApplicableChange={set("hoursMilesNa")}
        />
        <TextControl label="Location" value={draft.location} onChange={set("location")} />
        <SelectControl label="Status" value={draft.status} options={EDITABLE_EQUIPMENT_STATUSES} onChange={set("status")} />
        <SelectControl label="Priority" value={draft.priority} options={EQUIPMENT_PRIORITIES} onChange={set("priority")} />
        <button type="submit" className={`${primaryButtonClass} disabled:opacity-60`} disabled={saving}>
          <Save aria-hidden="true" className="size-4" />
          Save
        </button>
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
