import { useState, type FormEvent } from "react";
import { ArrowLeft, ChevronDown, Plus } from "lucide-react";
import { Field, formInputClass, formPanelClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import type { Business } from "@/records/businesses";
import type { NewEquipmentBody } from "../api/equipmentRecords";
import { EDITABLE_EQUIPMENT_STATUSES, EQUIPMENT_PRIORITIES, EQUIPMENT_TYPES } from "../lib/equipmentEnums";
import { isDraftChanged, newEquipmentBody, newEquipmentDraft, type NewEquipmentDraft } from "../lib/newEquipmentDraft";
import { NotApplicableControl, SelectControl, TextControl, businessOptions } from "./formControls";

interface NewEquipmentFormProps {
  businesses: Business[];
  defaultBusinessId: number | null;
  saving: boolean;
  onCreate: (body: NewEquipmentBody) => void;
  /** Leaving was asked for; `changed` tells whether the form holds anything to lose. */
  onLeave: (changed: boolean) => void;
}

/** The form of a new record: the main fields, then a collapsible "Details" section. */
export function NewEquipmentForm({ businesses, defaultBusinessId, saving, onCreate, onLeave }: NewEquipmentFormProps) {
  const [draft, setDraft] = useState(() => newEquipmentDraft(defaultBusinessId));
  const [detailsOpen, setDetailsOpen] = useState(true);
  const set =
    <K extends keyof NewEquipmentDraft>(key: K) =>
    (value: NewEquipmentDraft[K]) =>
      setDraft((current) => ({ ...current, [key]: value }));

  function submit(event: FormEvent) {
    event.preventDefault();
    const body = newEquipmentBody(draft);
    if (body && !saving) onCreate(body);
  }

  const leave = () => onLeave(isDraftChanged(draft, defaultBusinessId));

  return (
    <form aria-labelledby="new-equipment-heading" onSubmit={submit} className={`${formPanelClass} mb-6`}>
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 id="new-equipment-heading" className="text-xl font-semibold">
            New Equipment
          </h2>
          <p className="text-sm text-graphite">Create a new equipment record.</p>
        </div>
        <button type="button" className={`${secondaryButtonClass} flex items-center gap-2 disabled:opacity-60`} disabled={saving} onClick={leave}>
          <ArrowLeft aria-hidden="true" className="size-4" />
          Back to Equipment
        </button>
      </div>
      <div className="grid gap-4 sm:grid-cols-2 xl:grid-cols-5">
        <TextControl label="Equipment name" value={draft.name} onChange={set("name")} required />
        <Field label="Workspace">
          <select className={formInputClass} value={draft.businessId} onChange={(event) => set("businessId")(event.target.value)}>
            {businessOptions(businesses).map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </Field>
        <SelectControl label="Type" value={draft.equipmentType} options={EQUIPMENT_TYPES} onChange={set("equipmentType")} />
        <SelectControl label="Status" value={draft.status} options={EDITABLE_EQUIPMENT_STATUSES} onChange={set("status")} />
        <SelectControl label="Priority" value={draft.priority} options={EQUIPMENT_PRIORITIES} onChange={set("priority")} />
      </div>
      <div className="flex flex-wrap gap-2">
        <button type="submit" className={`${primaryButtonClass} disabled:opacity-60`} disabled={saving || draft.name.trim() === ""}>
          <Plus aria-hidden="true" className="size-4" />
          Create
        </button>
        <button type="button" className={`${secondaryButtonClass} disabled:opacity-60`} disabled={saving} onClick={leave}>
          Cancel
        </button>
      </div>
      <section className="rounded-xl border border-ink/10">
        <button
          type="button"
          aria-expanded={detailsOpen}
          onClick={() => setDetailsOpen((open) => !open)}
          className="flex min-h-12 w-full items-center justify-between px-4 py-3 text-left text-sm font-semibold tracking-wide uppercase"
        >
          Details
          <ChevronDown aria-hidden="true" className={`size-4 transition-transform ${detailsOpen ? "rotate-180" : ""}`} />
        </button>
        <div hidden={!detailsOpen} className="grid gap-4 border-t border-ink/10 p-4 sm:grid-cols-2 xl:grid-cols-3">
          <TextControl label="Year" type="number" value={draft.year} onChange={set("year")} />
          <TextControl label="Make" value={draft.make} onChange={set("make")} />
          <TextControl label="Model" value={draft.model} onChange={set("model")} />
          <TextControl label="Serial / VIN" value={draft.serialVin} onChange={set("serialVin")} />
          <TextControl label="Location" value={draft.location} onChange={set("location")} />
          <NotApplicableControl
            label="Hours / Miles"
            type="number"
            step="0.1"
            value={draft.hoursMiles}
            onChange={set("hoursMiles")}
            notApplicable={draft.hoursMilesNa}
            onNotApplicableChange={set("hoursMilesNa")}
          />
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
          <Field label="Notes">
            <textarea className={formInputClass} rows={3} value={draft.notes} onChange={(event) => set("notes")(event.target.value)} />
          </Field>
        </div>
      </section>
    </form>
  );
}
