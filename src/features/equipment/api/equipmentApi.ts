/**
 * The calls on /equipment: the register, one record's detail and its logbooks.
 * Every answer's numbers are normalised and its lists sorted before the page
 * sees them; each call rejects with the request's ApiError.
 */
import { apiRequest } from "@/lib/api";
import { reshapeAnswer } from "@/lib/unchangedAnswers";
import {
  normalizeDetail,
  normalizeEquipment,
  normalizeInspection,
  normalizeMaintenance,
  normalizePart,
  normalizeRepair,
  normalizeUpcoming,
} from "../lib/normalizeNumbers";
import { sortDetail, sortEquipment } from "../lib/naturalOrder";
import type {
  Equipment,
  EquipmentDetail,
  EquipmentDetailsBody,
  EquipmentInspection,
  EquipmentPart,
  EquipmentQuickUpdateBody,
  EquipmentScope,
  LogbookBody,
  MaintenanceRecord,
  NewEquipmentBody,
  RepairRecord,
  UpcomingMaintenance,
} from "./equipmentRecords";

const json = (body: unknown) => JSON.stringify(body);

/** The list's path: the business, then the archived flag, each only when it applies. */
export function equipmentListPath(scope: EquipmentScope, includeArchived = false): string {
  const query = new URLSearchParams();
  if (scope !== "all") query.set("business_id", String(scope));
  if (includeArchived) query.set("include_archived", "true");
  const text = query.toString();
  return text ? `/equipment?${text}` : "/equipment";
}

export async function getEquipmentList(scope: EquipmentScope, includeArchived = false): Promise<Equipment[]> {
  const list = await apiRequest<Equipment[]>(equipmentListPath(scope, includeArchived));
  return reshapeAnswer(list, registerOfAnswer);
}

/** The register as the page shows it: numbers normalised, names in natural order. */
function registerOfAnswer(list: Equipment[]): Equipment[] {
  return sortEquipment(list.map(normalizeEquipment));
}

export async function createEquipment(body: NewEquipmentBody): Promise<Equipment> {
  return normalizeEquipment(await apiRequest<Equipment>("/equipment", { method: "POST", body: json(body) }));
}

export async function getEquipmentDetail(id: number): Promise<EquipmentDetail> {
  return sortDetail(normalizeDetail(await apiRequest<EquipmentDetail>(`/equipment/${id}`)));
}

export async function updateEquipment(id: number, body: EquipmentDetailsBody): Promise<Equipment> {
  return normalizeEquipment(await apiRequest<Equipment>(`/equipment/${id}`, { method: "PATCH", body: json(body) }));
}

export async function quickUpdateEquipment(id: number, body: EquipmentQuickUpdateBody): Promise<Equipment> {
  return normalizeEquipment(await apiRequest<Equipment>(`/equipment/${id}/quick-update`, { method: "PATCH", body: json(body) }));
}

export async function archiveEquipment(id: number): Promise<void> {
  await apiRequest(`/equipment/${id}`, { method: "DELETE" });
}

export async function restoreEquipment(id: number): Promise<Equipment> {
  return normalizeEquipment(await apiRequest<Equipment>(`/equipment/${id}/restore`, { method: "POST" }));
}

export async function deleteEquipmentPermanently(id: number): Promise<void> {
  await apiRequest(`/equipment/${id}/permanent`, { method: "DELETE" });
}

export async function addEquipmentInspection(id: number, body: LogbookBody): Promise<EquipmentInspection> {
  return normalizeInspection(await apiRequest(`/equipment/${id}/inspections`, { method: "POST", body: json(body) }));
}

export async function addMaintenanceRecord(id: number, body: LogbookBody): Promise<MaintenanceRecord> {
  return normalizeMaintenance(await apiRequest(`/equipment/${id}/maintenance`, { method: "POST", body: json(body) }));
}

export async function updateMaintenanceRecord(recordId: number, body: LogbookBody): Promise<MaintenanceRecord> {
  return normalizeMaintenance(
    await apiRequest(`/equipment/records/maintenance/${recordId}`, { method: "PATCH", body: json(body) }),
  );
}

export async function addUpcomingMaintenance(id: number, body: LogbookBody): Promise<UpcomingMaintenance> {
  return normalizeUpcoming(await apiRequest(`/equipment/${id}/upcoming`, { method: "POST", body: json(body) }));
}

export async function addRepairRecord(id: number, body: LogbookBody): Promise<RepairRecord> {
  return normalizeRepair(await apiRequest(`/equipment/${id}/repairs`, { method: "POST", body: json(body) }));
}

export async function addEquipmentPart(id: number, body: LogbookBody): Promise<EquipmentPart> {
  return normalizePart(await apiRequest(`/equipment/${id}/parts`, { method: "POST", body: json(body) }));
}

type LogbookKind = "inspections" | "maintenance" | "upcoming" | "repairs" | "parts";

async function deleteLogbookRecord(kind: LogbookKind, recordId: number): Promise<void> {
  await apiRequest(`/equipment/records/${kind}/${recordId}`, { method: "DELETE" });
}

export const deleteEquipmentInspection = (recordId: number) => deleteLogbookRecord("inspections", recordId);
export const deleteMaintenanceRecord = (recordId: number) => deleteLogbookRecord("maintenance", recordId);
export const deleteUpcomingMaintenance = (recordId: number) => deleteLogbookRecord("upcoming", recordId);
export const deleteRepairRecord = (recordId: number) => deleteLogbookRecord("repairs", recordId);
export const deleteEquipmentPart = (recordId: number) => deleteLogbookRecord("parts", recordId);
