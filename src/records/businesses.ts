/**
 * The user's businesses (workspaces) as the service sends them, and the calls
 * that read and change them. Every reader caches the list under
 * `businessKeys.all` (read through `useBusinesses` or `businessesQueryOptions`)
 * so one request serves the whole interface.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import { takeEntryRead } from "@/lib/entryReads";
import { currentUserKeys } from "@/lib/currentUser";
import { refetchUnlessFresh } from "@/lib/freshOnMount";
import type { QueryReaderOptions } from "@/lib/queryReader";
import { calendarKeys } from "@/records/calendar";
import { commandCenterKeys } from "@/records/commandCenter";
import { personalWorkspaceKeys } from "@/records/personalWorkspace";
import { projectItemKeys } from "@/records/projects";

/** Query keys of the businesses. */
export const businessKeys = {
  all: ["businesses"] as const,
  deleted: ["deleted-businesses"] as const,
};

export const BUSINESSES_QUERY_KEY = businessKeys.all;
export const DELETED_BUSINESSES_QUERY_KEY = businessKeys.deleted;

export interface Business {
  id: number;
  name: string;
  /** Initials shown by the compact badge (at most 12 upper-case characters). */
  icon: string;
  /** "#" and six hex digits. */
  color: string;
  logo_url: string | null;
  /** IANA zone in which the business's dates are evaluated. */
  timezone: string;
  /** Working weekdays, 0 (Sunday) to 6 (Saturday). */
  work_days: number[];
  hours_per_workday: number;
  workers_comp_tracking_enabled: boolean;
  /** The entry standing for the user's personal workspace. */
  is_personal: boolean;
  apple_calendar_id: string | null;
  apple_calendar_name: string | null;
  /** Carried for the leads page, which alone reads it. */
  lead_calendar_sync_state: unknown;
}

export interface BusinessList {
  businesses: Business[];
  active_business_id: number | null;
  primary_business_id: number | null;
}

export interface NewBusiness {
  name: string;
  icon: string;
  color: string;
  logo_url: string | null;
  timezone: string;
  work_days: number[];
  hours_per_workday: number;
}

export type BusinessChanges = Partial<Omit<Business, "id" | "is_personal">>;

function businessPath(businessId: number, action = ""): string {
  return `/businesses/${businessId}${action}`;
}

export function getBusinesses(): Promise<BusinessList> {
  return takeEntryRead<BusinessList>("/businesses") ?? apiRequest<BusinessList>("/businesses");
}

export async function createBusiness(body: NewBusiness): Promise<void> {
  await apiRequest("/businesses", { method: "POST", body: JSON.stringify(body) });
}

export async function updateBusiness(businessId: number, changes: BusinessChanges): Promise<void> {
  await apiRequest(businessPath(businessId), { method: "PATCH", body: JSON.stringify(changes) });
}

export async function deleteBusiness(businessId: number): Promise<void> {
  await apiRequest(businessPath(businessId), { method: "DELETE" });
}

export async function activateBusiness(businessId: number): Promise<void> {
  await apiRequest(businessPath(businessId, "/activate"), { method: "POST" });
}

/** A bare list (not a BusinessList); only `id` and `name` are read. */
export function getDeletedBusinesses(): Promise<Business[]> {
  return apiRequest<Business[]>("/businesses/deleted");
}

export async function restoreBusiness(businessId: number): Promise<void> {
  await apiRequest(businessPath(businessId, "/restore"), { method: "POST" });
}

export const businessesApi = {
  getBusinesses,
  createBusiness,
  updateBusiness,
  deleteBusiness,
  activateBusiness,
  getDeletedBusinesses,
  restoreBusiness,
};

/** The shell and the page read the list as they mount, one just after the other: a reader mounting within moments of an answer takes it. */
export function businessesQueryOptions() {
  return queryOptions({ queryKey: businessKeys.all, queryFn: getBusinesses, refetchOnMount: refetchUnlessFresh });
}

export function deletedBusinessesQueryOptions() {
  return queryOptions({ queryKey: businessKeys.deleted, queryFn: getDeletedBusinesses });
}

/** Reads the shared business list; `options` tunes this reader only. */
export function useBusinesses(options: QueryReaderOptions<BusinessList, typeof businessKeys.all> = {}) {
  return useQuery({ ...businessesQueryOptions(), ...options });
}

/** Reads the recoverably deleted businesses. */
export function useDeletedBusinesses(options: QueryReaderOptions<Business[], typeof businessKeys.deleted> = {}) {
  return useQuery({ ...deletedBusinessesQueryOptions(), ...options });
}

/**
 * What other pages keep per business (each key a prefix): read again after a
 * business is created, edited, deleted or activated (businessWrites.ts).
 */
export const BUSINESS_DEPENDENT_KEYS = [
  businessKeys.all,
  personalWorkspaceKeys.all,
  ["contacts"],
  businessKeys.deleted,
  currentUserKeys.all,
  commandCenterKeys.items,
  projectItemKeys.all,
  calendarKeys.all,
] as const;
