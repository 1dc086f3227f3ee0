/**
 * The businesses' writes. A business reaches almost every page, so each write
 * refreshes every list kept per business (`BUSINESS_DEPENDENT_KEYS`); a
 * restore brings back records of every kind and refreshes every read.
 */
import { writeOptions } from "@/records/resourceWrite";
import { timekeepingKeys } from "@/records/timekeeping";
import {
  BUSINESS_DEPENDENT_KEYS,
  activateBusiness,
  businessKeys,
  createBusiness,
  deleteBusiness,
  restoreBusiness,
  updateBusiness,
  type BusinessChanges,
  type NewBusiness,
} from "./businesses";

export const BUSINESS_SAVE_FAILED = "Business settings could not be saved. Please try again.";
export const BUSINESS_DELETE_FAILED = "Business could not be deleted. Please try again.";

export interface BusinessEdit {
  businessId: number;
  changes: BusinessChanges;
}

export const businessWrites = {
  create: writeOptions({
    write: (business: NewBusiness) => createBusiness(business),
    failureText: BUSINESS_SAVE_FAILED,
    refreshes: BUSINESS_DEPENDENT_KEYS,
  }),
  update: writeOptions({
    write: ({ businessId, changes }: BusinessEdit) => updateBusiness(businessId, changes),
    failureText: BUSINESS_SAVE_FAILED,
    refreshes: BUSINESS_DEPENDENT_KEYS,
  }),
  activate: writeOptions({
    write: (businessId: number) => activateBusiness(businessId),
    failureText: "Business could not be activated. Please try again.",
    refreshes: BUSINESS_DEPENDENT_KEYS,
  }),
  /** A recoverable deletion: the business moves to the deleted list. */
  remove: writeOptions({
    write: (businessId: number) => deleteBusiness(businessId),
    failureText: BUSINESS_DELETE_FAILED,
    refreshes: BUSINESS_DEPENDENT_KEYS,
  }),
  restore: writeOptions({
    write: (businessId: number) => restoreBusiness(businessId),
    failureText: "Please try again.",
    refreshes: [[]],
  }),
  /** Whether every clock-in of the business asks for a workers' compensation class code. */
  setClassCodeTracking: writeOptions({
    write: ({ businessId, enabled }: { businessId: number; enabled: boolean }) =>
      updateBusiness(businessId, { workers_comp_tracking_enabled: enabled }),
    failureText: "Class-code tracking could not be changed.",
    refreshes: [businessKeys.all, timekeepingKeys.all],
  }),
};
