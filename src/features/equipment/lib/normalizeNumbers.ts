/**
 * The service sends numbers either as JSON numbers or as decimal text; every
 * answer of the equipment module passes through here so the page only ever
 * sees a finite number or null.
 */
import type {
  Equipment,
  EquipmentDetail,
  EquipmentInspection,
  EquipmentPart,
  MaintenanceRecord,
  RepairRecord,
  UpcomingMaintenance,
} from "../api/equipmentRecords";

/** A JSON number as it is; text read as a number; null for anything missing, blank or unreadable. */
export function normalizeNumber(value: unknown): number | null {
  if (typeof value === "number") return Number.isFinite(value) ? value : null;
  if (typeof value !== "string" || value.trim() === "") return null;
  const number = Number(value.trim());
  return Number.isFinite(number) ? number : null;
}

function withNumbers<T>(record: T, fields: readonly (keyof T)[]): T {
  const copy = { ...record };
  for (const field of fields) copy[field] = normalizeNumber(copy[field]) as T[keyof T];
  return copy;
}

export const normalizeEquipment = (record: Equipment) => withNumbers(record, ["year", "current_hours_miles"]);
export const normalizeInspection = (record: EquipmentInspection) => withNumbers(record, ["hours_miles"]);
export const normalizeMaintenance = (record: MaintenanceRecord) => withNumbers(record, ["hours_miles", "cost"]);
export const normalizeUpcoming = (record: UpcomingMaintenance) =>
  withNumbers(record, ["due_at_hours_miles", "current_hours_miles", "due_in"]);
export const normalizeRepair = (record: RepairRecord) => withNumbers(record, ["cost"]);
export const normalizePart = (record: EquipmentPart) => withNumbers(record, ["last_cost", "quantity_on_hand"]);

export function normalizeDetail(detail: EquipmentDetail): EquipmentDetail {
  return {
    equipment: normalizeEquipment(detail.equipment),
    inspections: (detail.inspections ?? []).map(normalizeInspection),
    maintenance_records: (detail.maintenance_records ?? []).map(normalizeMaintenance),
    upcoming_maintenance: (detail.upcoming_maintenance ?? []).map(normalizeUpcoming),
    repair_records: (detail.repair_records ?? []).map(normalizeRepair),
    parts: (detail.parts ?? []).map(normalizePart),
  };
}
