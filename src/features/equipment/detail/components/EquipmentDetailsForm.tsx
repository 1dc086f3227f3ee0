import type { FormEvent } from "react";
import { Save } from "lucide-react";
import { CheckboxGroup, Field, TextField, formInputClass, primaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import type { Business } from "@/records/businesses";
import { useResourceWrite } from "@/records/resourceWrite";
import type { Equipment } from "@/features/equipment/api/equipmentRecords";
import { equipmentWrites, type ErrorBanner } from "@/features/equipment/api/equipmentWrites";
import { useDraft } from "@/features/equipment/hooks/useDraft";
import { detailsBody, detailsDraft } from "../lib/detailsDraft";
import {
  DEFAULT_INSPECTION_ITEMS,
  parseInspectionItems,
  toggleInspectionItem,
} from "@/features/equipment/inspections/lib/inspectionItems";
import { ModelFields, UseAndDateFields, WorkspaceTypeFields } from "@/features/equipment/components/recordFields";

const INSPECTION_ITEM_OPTIONS = DEFAULT_INSPECTION_ITEMS.map((item) => ({ value: item, label: item }));

interface EquipmentDetailsFormProps {
  equipment: Equipment;
  businesses: Business[];
  /** Where a refused save says why; the form keeps what was typed. */
  banner: ErrorBanner;
}

/** The record's identification, dates and monthly inspection items. Mounted afresh per record. */
export function EquipmentDetailsForm({ equipment, businesses, banner }: EquipmentDetailsFormProps) {
  const { draft, change, set } = useDraft(() => detailsDraft(equipment));
  const save = useResourceWrite(equipmentWrites.saveDetails, banner);
  const saving = save.isPending;
  const items = parseInspectionItems(draft.inspectionItems);

  function submit(event: FormEvent) {
    event.preventDefault();
    if (saving || isBlankText(draft.name)) return;
    void save.run({ id: equipment.id, body: detailsBody(draft) });
  }

  return (
    <form aria-label="Equipment details" onSubmit={submit} className="space-y-4">
      <div className="grid gap-4 sm:grid-cols-2 xl:grid-cols-3">
        <TextField label="Name" value={draft.name} onChange={set("name")} aria-required />
        <WorkspaceTypeFields businesses={businesses} values={draft} onChange={change} />
        <ModelFields values={draft} onChange={change} />
        <UseAndDateFields values={draft} onChange={change} />
      </div>
      <CheckboxGroup
        legend="Monthly Inspection Items"
        options={INSPECTION_ITEM_OPTIONS}
        value={items}
        onToggle={(item, checked) => set("inspectionItems")(toggleInspectionItem(draft.inspectionItems, item, checked))}
        className="space-y-3 rounded-xl border border-ink/10 p-4"
        legendClassName="px-1 text-sm font-semibold"
      >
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
      </CheckboxGroup>
      <BusyButton
        busy={saving}
        className={`${primaryButtonClass} disabled:opacity-60`}
        disabled={saving || isBlankText(draft.name)}
      >
        <Save aria-hidden="true" className="size-4" />
        Save Details
      </BusyButton>
    </form>
  );
}
