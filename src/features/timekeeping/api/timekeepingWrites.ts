/**
 * The time clock's, the corrections' and the rates' writes. A punch or a
 * correction reads every timekeeping list again; a rate reads the business's
 * rates and its master timesheet again.
 */
import { REQUEST_FAILED_MESSAGE } from "@/lib/api";
import { writeOptions } from "@/records/resourceWrite";
import { clockPunch, correctTimeEntry, timekeepingKeys, type PunchCorrectionBody } from "@/records/timekeeping";
import { capturePunchLocation } from "../lib/punchLocation";
import { masterTimesheetKeys, saveTimekeepingRate, type RateBody } from "./masterTimesheetApi";

export interface Punch {
  clockIn: boolean;
  projectId: number;
  notes: string;
  classCodeId: number | undefined;
}

export const timekeepingWrites = {
  /** Takes the device's position, then records the punch. */
  punch: writeOptions({
    write: async ({ clockIn, projectId, notes, classCodeId }: Punch) =>
      clockPunch(clockIn, projectId, await capturePunchLocation(), notes, classCodeId),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: [timekeepingKeys.all],
    // The open shift is read again whatever the answer, so the button shows the true direction.
    refreshOnFailure: true,
  }),
  correct: writeOptions({
    write: ({ entryId, body }: { entryId: number; body: PunchCorrectionBody }) => correctTimeEntry(entryId, body),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: [timekeepingKeys.all],
  }),
  saveRate: writeOptions({
    write: ({ businessId, body }: { businessId: number; body: RateBody }) => saveTimekeepingRate(businessId, body),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: ({ businessId }) => [masterTimesheetKeys.rates(businessId), masterTimesheetKeys.business(businessId)],
  }),
};
