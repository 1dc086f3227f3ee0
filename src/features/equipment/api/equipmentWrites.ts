/**
 * The register's writes. Every equipment write reads the register, every
 * record's detail and the timeline (which records equipment changes) again
 * once it went through; the pages show a failure in the page's error banner.
 */
import { errorText } from "@/lib/errorText";
import { writeOptions } from "@/records/resourceWrite";
import {
  archiveEquipment,
  createEquipment,
  deleteEquipmentPermanently,
  quickUpdateEquipment,
  restoreEquipment,
  updateEquipment,
} from "./equipmentApi";
import { TIMELINE_EVENTS_KEY, equipmentKeys } from "./equipmentQueries";
import type { Equipment, EquipmentDetailsBody, EquipmentQuickUpdateBody, NewEquipmentBody } from "./equipmentRecords";

export const EQUIPMENT_READS = [equipmentKeys.all, equipmentKeys.details, TIMELINE_EVENTS_KEY];

/** The page's error banner as a write's callbacks: a failure shows there, a success clears it. */
export interface ErrorBanner {
  onSuccess: () => void;
  onFailure: (text: string) => void;
}

/** A permanent delete the service refused after its first step archived the record, which stays archived. */
export class RefusedAfterArchive extends Error {
  constructor(readonly refusal: unknown) {
    super(errorText(refusal, ""));
  }
}

/** An active record is archived first; both steps are one write, read again once. */
async function deletePermanently(equipment: Equipment): Promise<void> {
  const archivedFirst = equipment.archived_at === null;
  if (archivedFirst) await archiveEquipment(equipment.id);
  try {
    await deleteEquipmentPermanently(equipment.id);
  } catch (refusal) {
    throw archivedFirst ? new RefusedAfterArchive(refusal) : refusal;
  }
}

export const equipmentWrites = {
  create: writeOptions({
    write: (body: NewEquipmentBody) => createEquipment(body),
    failureText: "Equipment could not be created.",
    refreshes: EQUIPMENT_READS,
  }),
  quickUpdate: writeOptions({
    write: ({ id, body }: { id: number; body: EquipmentQuickUpdateBody }) => quickUpdateEquipment(id, body),
    failureText: "Equipment could not be updated.",
    refreshes: EQUIPMENT_READS,
  }),
  saveDetails: writeOptions({
    write: ({ id, body }: { id: number; body: EquipmentDetailsBody }) => updateEquipment(id, body),
    failureText: "Equipment details could not be saved.",
    refreshes: EQUIPMENT_READS,
  }),
  archive: writeOptions({
    write: (equipment: Equipment) => archiveEquipment(equipment.id),
    failureText: "Equipment could not be archived.",
    refreshes: EQUIPMENT_READS,
  }),
  deletePermanently: writeOptions({
    write: deletePermanently,
    failureText: "Equipment could not be permanently deleted.",
    refreshes: EQUIPMENT_READS,
  }),
  restore: writeOptions({
    write: (equipment: Equipment) => restoreEquipment(equipment.id),
    failureText: "Equipment could not be restored.",
    refreshes: EQUIPMENT_READS,
  }),
};
