/** The new-equipment form's values, when they count as changed, and the create body they make. */
import { isBlankText } from "@/lib/blankText";
import type { NewEquipmentBody } from "@/features/equipment/api/equipmentRecords";
import { numberValue, optionalDateValue, textValue, yearValue } from "@/features/equipment/lib/formValues";
import { DEFAULT_INSPECTION_ITEMS } from "@/features/equipment/inspections/lib/inspectionItems";

export interface NewEquipmentDraft {
  name: string;
  /** The chosen business as select text; empty when there is none. */
  businessId: string;
  equipmentType: string;
  status: string;
  priority: string;
  year: string;
  make: string;
  model: string;
  serialVin: string;
  location: string;
  hoursMiles: string;
  hoursMilesNa: boolean;
  fuelType: string;
  primaryUse: string;
  purchaseDate: string;
  batteryDate: string;
  batteryDateNa: boolean;
  registrationDueDate: string;
  notes: string;
}

const DETAIL_START = {
  year: "",
  make: "",
  model: "",
  serialVin: "",
  location: "",
  hoursMiles: "",
  hoursMilesNa: true,
  fuelType: "",
  primaryUse: "",
  purchaseDate: "",
  batteryDate: "",
  batteryDateNa: false,
  registrationDueDate: "",
  notes: "",
};

/** A fresh form for the default business (none: null). */
export function newEquipmentDraft(defaultBusinessId: number | null): NewEquipmentDraft {
  return {
    name: "",
    businessId: defaultBusinessId === null ? "" : String(defaultBusinessId),
    equipmentType: "other",
    status: "ready",
    priority: "low",
    ...DETAIL_START,
  };
}

/**
 * Whether leaving the form would lose something: a name (blanks count), another
 * business, type, status or priority, or any details field off its start value.
 */
export function isDraftChanged(draft: NewEquipmentDraft, defaultBusinessId: number | null): boolean {
  const start = newEquipmentDraft(defaultBusinessId);
  return (Object.keys(start) as (keyof NewEquipmentDraft)[]).some((key) => draft[key] !== start[key]);
}

/** The create body; null when the name is blank or no business is chosen. */
export function newEquipmentBody(draft: NewEquipmentDraft): NewEquipmentBody | null {
  const name = draft.name.trim();
  if (isBlankText(name) || draft.businessId === "") return null;
  return {
    business_id: Number(draft.businessId),
    name,
    equipment_type: draft.equipmentType,
    year: yearValue(draft.year),
    make: textValue(draft.make),
    model: textValue(draft.model),
    serial_vin: textValue(draft.serialVin),
    status: draft.status,
    priority: draft.priority,
    location: textValue(draft.location),
    current_hours_miles: draft.hoursMilesNa ? null : numberValue(draft.hoursMiles),
    hours_miles_na: draft.hoursMilesNa,
    fuel_type: textValue(draft.fuelType),
    primary_use: textValue(draft.primaryUse),
    purchase_date: optionalDateValue(draft.purchaseDate),
    battery_date: draft.batteryDateNa ? null : optionalDateValue(draft.batteryDate),
    battery_date_na: draft.batteryDateNa,
    registration_due_date: optionalDateValue(draft.registrationDueDate),
    inspection_items: DEFAULT_INSPECTION_ITEMS.join("\n"),
    notes: textValue(draft.notes),
    is_archived: false,
  };
}
