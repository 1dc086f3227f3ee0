/** The class codes' writes; the time clock and the settings read them under the timekeeping keys. */
import { writeOptions } from "@/records/resourceWrite";
import { deleteClassCode, saveClassCode } from "./timekeepingApi";
import { timekeepingKeys } from "./timekeepingQueries";
import type { ClassCodeBody } from "./timekeepingRecords";

export interface ClassCodeSave {
  businessId: number;
  body: ClassCodeBody;
  /** The code to change; without one a code is added. */
  classCodeId?: number;
}

export const classCodeWrites = {
  save: writeOptions({
    write: ({ businessId, body, classCodeId }: ClassCodeSave) => saveClassCode(businessId, body, classCodeId),
    failureText: "Class code could not be saved.",
    refreshes: [timekeepingKeys.all],
  }),
  remove: writeOptions({
    write: (classCodeId: number) => deleteClassCode(classCodeId),
    failureText: "Class code could not be deleted.",
    refreshes: [timekeepingKeys.all],
  }),
};
