/**
 * The writes of the logbooks: an entry added, a maintenance record edited, an
 * entry deleted. A delete asks nothing: the undo bar offers to re-create the
 * entry (under a new id) from the record as loaded.
 */
import { writeOptions } from "@/records/resourceWrite";
import {
  addEquipmentInspection,
  addEquipmentPart,
  addMaintenanceRecord,
  addRepairRecord,
  addUpcomingMaintenance,
  deleteEquipmentInspection,
  deleteEquipmentPart,
  deleteMaintenanceRecord,
  deleteRepairRecord,
  deleteUpcomingMaintenance,
  updateMaintenanceRecord,
} from "@/features/equipment/api/equipmentApi";
import type { LogbookBody } from "@/features/equipment/api/equipmentRecords";
import { EQUIPMENT_READS } from "@/features/equipment/api/equipmentWrites";
import { recreateBody, type LogbookKind } from "../lib/recreateBodies";

/** A new entry of a record's logbook. */
export interface LogbookAddition {
  equipmentId: number;
  body: LogbookBody;
}

/** A loaded entry to delete, with the record it belongs to (where an undo re-creates it). */
export interface LogbookDeletion {
  equipmentId: number;
  entry: { id: number };
}

function addition(add: (equipmentId: number, body: LogbookBody) => Promise<unknown>, failureText: string) {
  return writeOptions({
    write: ({ equipmentId, body }: LogbookAddition) => add(equipmentId, body),
    failureText,
    refreshes: EQUIPMENT_READS,
  });
}

function deletion(
  kind: LogbookKind,
  label: string,
  remove: (entryId: number) => Promise<void>,
  recreate: (equipmentId: number, body: LogbookBody) => Promise<unknown>,
) {
  return writeOptions({
    write: ({ entry }: LogbookDeletion) => remove(entry.id),
    failureText: `${label} could not be deleted.`,
    refreshes: EQUIPMENT_READS,
    undo: (_result, { equipmentId, entry }) => ({
      message: `${label} deleted.`,
      revert: () => recreate(equipmentId, recreateBody(kind, entry)),
    }),
  });
}

export const logbookWrites = {
  addInspection: addition(addEquipmentInspection, "Inspection could not be saved."),
  addMaintenance: addition(addMaintenanceRecord, "Maintenance record could not be added."),
  addUpcoming: addition(addUpcomingMaintenance, "Upcoming maintenance could not be added."),
  addRepair: addition(addRepairRecord, "Repair record could not be added."),
  addPart: addition(addEquipmentPart, "Part reference could not be added."),
  updateMaintenance: writeOptions({
    write: ({ recordId, body }: { recordId: number; body: LogbookBody }) => updateMaintenanceRecord(recordId, body),
    failureText: "Maintenance record could not be saved.",
    refreshes: EQUIPMENT_READS,
  }),
  deleteInspection: deletion("inspection", "Inspection", deleteEquipmentInspection, addEquipmentInspection),
  deleteMaintenance: deletion("maintenance", "Maintenance record", deleteMaintenanceRecord, addMaintenanceRecord),
  deleteUpcoming: deletion("upcoming", "Upcoming maintenance", deleteUpcomingMaintenance, addUpcomingMaintenance),
  deleteRepair: deletion("repair", "Repair record", deleteRepairRecord, addRepairRecord),
  deletePart: deletion("part", "Part reference", deleteEquipmentPart, addEquipmentPart),
};
