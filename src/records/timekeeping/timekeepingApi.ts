/**
 * The road to the service's /timekeeping endpoints: class codes, projects and
 * job sites, the open shift, time entries, punches and corrections. Each
 * operation is one `apiRequest`; failures arrive as its `ApiError` unchanged.
 */
import { apiRequest } from "@/lib/api";
import type {
  ClassCode,
  ClassCodeBody,
  CurrentShift,
  JobSiteCandidate,
  JobSiteUpdate,
  PunchCorrectionBody,
  PunchLocationFields,
  TimeEntry,
  TimekeepingProject,
} from "./timekeepingRecords";

const post = (body: unknown) => ({ method: "POST", body: JSON.stringify(body) });
const query = (values: Record<string, string | number | boolean>) =>
  new URLSearchParams(Object.entries(values).map(([key, value]) => [key, String(value)])).toString();

export function getClassCodes(businessId: number, includeInactive = false): Promise<ClassCode[]> {
  return apiRequest<ClassCode[]>(
    `/timekeeping/class-codes?${query({ business_id: businessId, include_inactive: includeInactive })}`,
  );
}

export async function saveClassCode(businessId: number, body: ClassCodeBody, classCodeId?: number): Promise<void> {
  const json = JSON.stringify({ code: body.code.trim(), description: body.description.trim() });
  if (classCodeId !== undefined) await apiRequest(`/timekeeping/class-codes/${classCodeId}`, { method: "PUT", body: json });
  else await apiRequest(`/timekeeping/class-codes?${query({ business_id: businessId })}`, { method: "POST", body: json });
}

export async function deleteClassCode(classCodeId: number): Promise<void> {
  await apiRequest(`/timekeeping/class-codes/${classCodeId}`, { method: "DELETE" });
}

export function getTimekeepingProjects(includeIneligible = false): Promise<TimekeepingProject[]> {
  return apiRequest<TimekeepingProject[]>(`/timekeeping/projects?${query({ include_ineligible: includeIneligible })}`);
}

export function getCurrentShift(): Promise<CurrentShift | null> {
  return apiRequest<CurrentShift | null>("/timekeeping/current");
}

export function getMyTimeEntries(offset = 0): Promise<TimeEntry[]> {
  return apiRequest<TimeEntry[]>(`/timekeeping/mine?${query({ offset })}`);
}

export function getBusinessTimeEntries(businessId: number, offset = 0): Promise<TimeEntry[]> {
  return apiRequest<TimeEntry[]>(`/timekeeping/timesheets?${query({ business_id: businessId, offset })}`);
}

/**
 * One punch. The location fields follow `project_id`; empty notes go as null;
 * a class code goes only with a clock-in.
 */
export function clockPunch(
  clockIn: boolean,
  projectId: number,
  locationFields: PunchLocationFields,
  notes: string,
  classCodeId?: number | null,
): Promise<TimeEntry> {
  const body = {
    project_id: projectId,
    location: locationFields.location,
    ...(locationFields.location === null ? { location_error: locationFields.location_error } : {}),
    notes: notes.trim() === "" ? null : notes,
    ...(clockIn && classCodeId != null ? { class_code_id: classCodeId } : {}),
  };
  return apiRequest<TimeEntry>(clockIn ? "/timekeeping/clock-in" : "/timekeeping/clock-out", post(body));
}

export async function correctTimeEntry(entryId: number, body: PunchCorrectionBody): Promise<void> {
  await apiRequest(`/timekeeping/entries/${entryId}/corrections`, post(body));
}

export function searchJobSiteAddress(projectId: number, address: string): Promise<JobSiteCandidate[]> {
  return apiRequest<JobSiteCandidate[]>(`/timekeeping/projects/${projectId}/address-search`, post({ address }));
}

export async function setJobSite(projectId: number, update: JobSiteUpdate): Promise<void> {
  const body = {
    address_token: update.address_token,
    radius_meters: update.radius_meters,
    clear_location: update.clear_location,
  };
  await apiRequest(`/timekeeping/projects/${projectId}/job-site`, { method: "PUT", body: JSON.stringify(body) });
}

export const timekeepingApi = {
  getClassCodes,
  saveClassCode,
  deleteClassCode,
  getTimekeepingProjects,
  getCurrentShift,
  getMyTimeEntries,
  getBusinessTimeEntries,
  clockPunch,
  correctTimeEntry,
  searchJobSiteAddress,
  setJobSite,
};
