import { useState, type FormEvent } from "react";
import { Save } from "lucide-react";
import { Field, formInputClass, primaryButtonClass } from "@/components/form";
import type { Business } from "@/records/businesses";
import type { Equipment, EquipmentDetailsBody } from "../api/equipmentRecords";
import { detailsBody, detailsDraft, type DetailsDraft } from "../lib/detailsDraft";
import { EQUIPMENT_TYPES } from "../lib/equipmentEnums";
import { DEFAULT_INSPECTION_ITEMS, parseInspectionItems, toggleInspectionItem } from "../lib/inspectionItems";
import { NotApplicableControl, SelectControl, TextControl, TickBox, businessOptions } from "./formControls";

interface EquipmentDetailsFormProps {
  equipment: Equipment;
  businesses: Business[];
  /** Resolves once saved and refreshed; rejects on failure (the page shows why). */
  onSave: (body: EquipmentDetailsBody) => Promise<void>;
}

/** The record's identification, dates and monthly inspection items. Mounted afresh per record. */
export function EquipmentDetailsForm({ equipment, businesses, onSave }: EquipmentDetailsFormProps) {
  const [draft, setDraft] = useState(() => detailsDraft(equipment));
  const [saving, setSaving] = useState(false);
  const set =
    <K extends keyof DetailsDraft>(key: K) =>
    (value: DetailsDraft[K]) =>
      setDraft((current) => ({ ...current, [key]: value }));
  const items = parseInspectionItems(draft.inspectionItems);

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (saving || draft.name.trim() === "") return;
    setSaving(true);
    try {
      await onSave(detailsBody(draft));
    } catch {
      // The page error banner tells why; the form keeps what was typed.
    } finally {
      setSaving(false);
    }
  }

  return (
    <form aria-label="Equipment details" onSubmit={submit} className="space-y-4">
      <div className="grid gap-4 sm:grid-cols-2 xl:grid-cols-3">
        <TextControl label="Name" value={draft.name} onChange={set("name")} required />
        <SelectControl label="Workspace" value={draft.businessId} options={businessOptions(businesses)} onChange={set("businessId")} />
        <SelectControl label="Type" value={draft.equipmentType} options={EQUIPMENT_TYPES} onChange={set("equipmentType")} />
        <TextControl label="Year" type="number" value={draft.year} onChange={set("year")} />
        <TextControl label="Make" value={draft.make} onChange={set("make")} />
        <TextControl label="Model" value={draft.model} onChange={set("model")} />
        <TextControl label="Serial / VIN" value={draft.serialVin} onChange={set("serialVin")} />
        <TextControl label="Fuel Type" value={draft.fuelType} onChange={set("fuelType")} />
        <TextControl label="Primary Use" value={draft.primaryUse} onChange={set("primaryUse")} />
        <TextControl label="Purchase Date" type="date" value={draft.purchaseDate} onChange={set("purchaseDate")} />
        <NotApplicableControl
          label="Battery Date"
          type="date"
          value={draft.batteryDate}
          onChange={set("batteryDate")}
          notApplicable={draft.batteryDateNa}
          onNotApplicableChange={set("batteryDateNa")}
        />
        <TextControl label="Insurance / Registration Due" type="date" value={draft.registrationDueDate} onChange={set("registrationDueDate")} />
      </div>
      <fieldset className="space-y-3 rounded-xl border border-ink/10 p-4">
        <legend className="px-1 text-sm font-semibold">Monthly Inspection Items</legend>
        <div className="flex flex-wrap gap-x-4">
          {DEFAULT_INSPECTION_ITEMS.map((item) => (
            <TickBox
              key={item}
              label={item}
              checked={items.includes(item)}
              onChange={(checked) => set("inspectionItems")(toggleInspectionItem(draft.inspectionItems, item, checked))}
            />
          ))}
        </div>
        <Field label="Custom / Ordered Items">
          <textarea
            className={formInputClass}
            rows={6}
            aria-describedby="equipment-items-hint"
            value={draft.inspectionItems}
            onChange={(event) => set("inspectionItems")(event.target.value)}
          />
        </Field>
        <p id="equipment-items-hint" className="text-xs text-graphite">
          One item per line. Only selected/listed items appear during inspections.
        </p>
      </fieldset>
      <button type="submit" className={`${primaryButtonClass} disabled:opacity-60`} disabled={saving || draft.name.trim() === ""}>
        <Save aria-hidden="true" className="size-4" />
        Save Details
      </button>
    </form>
  );
}
