/** The starting values of the two record editors and the bodies they send. */
import type { Equipment, EquipmentDetailsBody, EquipmentQuickUpdateBody } from "@/features/equipment/api/equipmentRecords";
import { editableStatusOf } from "@/features/equipment/lib/equipmentEnums";
import { numberText, numberValue, optionalDateValue, textValue, yearValue } from "@/features/equipment/lib/formValues";
import { inspectionItemsText } from "@/features/equipment/inspections/lib/inspectionItems";

export interface QuickUpdateDraft {
  hoursMiles: string;
  hoursMilesNa: boolean;
  location: string;
  status: string;
  priority: string;
  notes: string;
}

export function quickUpdateDraft(record: Equipment): QuickUpdateDraft {
  return {
    hoursMiles: numberText(record.current_hours_miles),
    hoursMilesNa: record.hours_miles_na,
    location: record.location ?? "",
    status: editableStatusOf(record),
    priority: record.priority,
    notes: record.notes ?? "",
  };
}

/** The reading goes out as typed even while "N/A" is ticked. */
export function quickUpdateBody(draft: QuickUpdateDraft): EquipmentQuickUpdateBody {
  return {
    current_hours_miles: numberValue(draft.hoursMiles),
    hours_miles_na: draft.hoursMilesNa,
    location: textValue(draft.location),
    status: draft.status,
    priority: draft.priority,
    notes: textValue(draft.notes),
  };
}

export interface DetailsDraft {
  name: string;
  businessId: string;
  equipmentType: string;
  year: string;
  make: string;
  model: string;
  serialVin: string;
  fuelType: string;
  primaryUse: string;
  purchaseDate: string;
  batteryDate: string;
  batteryDateNa: boolean;
  registrationDueDate: string;
  inspectionItems: string;
}

export function detailsDraft(record: Equipment): DetailsDraft {
  return {
    name: record.name,
    businessId: String(record.business_id),
    equipmentType: record.equipment_type,
    year: numberText(record.year),
    make: record.make ?? "",
    model: record.model ?? "",
    serialVin: record.serial_vin ?? "",
    fuelType: record.fuel_type ?? "",
    primaryUse: record.primary_use ?? "",
    purchaseDate: record.purchase_date ?? "",
    batteryDate: record.battery_date ?? "",
    batteryDateNa: record.battery_date_na,
    registrationDueDate: record.registration_due_date ?? "",
    inspectionItems: inspectionItemsText(record.inspection_items),
  };
}

export function detailsBody(draft: DetailsDraft): EquipmentDetailsBody {
  return {
    business_id: Number(draft.businessId),
    name: draft.name.trim(),
    equipment_type: draft.equipmentType,
    year: yearValue(draft.year),
    make: textValue(draft.make),
    model: textValue(draft.model),
    serial_vin: textValue(draft.serialVin),
    fuel_type: textValue(draft.fuelType),
    primary_use: textValue(draft.primaryUse),
    purchase_date: optionalDateValue(draft.purchaseDate),
    battery_date: draft.batteryDateNa ? null : optionalDateValue(draft.batteryDate),
    battery_date_na: draft.batteryDateNa,
    registration_due_date: optionalDateValue(draft.registrationDueDate),
    inspection_items: draft.inspectionItems.trim(),
  };
}
