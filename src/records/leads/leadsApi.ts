/**
 * The /leads endpoints and the leads colour setting, the query keys of the
 * lead records and their readers.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import { LEAD_LIST_PATH, takeEntryRead } from "@/lib/entryReads";
import type { QueryReaderOptions } from "@/lib/queryReader";
import { useAuthStore } from "@/lib/tokenStore";
import type {
  Lead,
  LeadActivity,
  LeadActivityInput,
  LeadActivityUpdate,
  LeadInput,
  LeadsColor,
  LoggedLeadActivity,
} from "./leadRecords";

export const leadKeys = {
  all: ["leads"] as const,
  activities: (leadId: number) => ["lead-activities", leadId] as const,
  calendarActivities: ["lead-calendar-activities"] as const,
  color: (token: string | null) => ["leads-color", token] as const,
};

const json = (body: unknown) => JSON.stringify(body);

export function getLeads(): Promise<Lead[]> {
  return takeEntryRead<Lead[]>(LEAD_LIST_PATH) ?? apiRequest<Lead[]>(LEAD_LIST_PATH);
}

export function createLead(body: LeadInput): Promise<unknown> {
  return apiRequest("/leads", { method: "POST", body: json(body) });
}

export function updateLead(leadId: number, body: LeadInput): Promise<unknown> {
  return apiRequest(`/leads/${leadId}`, { method: "PATCH", body: json(body) });
}

export function convertLead(leadId: number): Promise<{ project_id: number }> {
  return apiRequest<{ project_id: number }>(`/leads/${leadId}/convert`, { method: "POST" });
}

export function archiveLead(leadId: number): Promise<unknown> {
  return apiRequest(`/leads/${leadId}/archive`, { method: "POST" });
}

export function restoreLead(leadId: number): Promise<unknown> {
  return apiRequest(`/leads/${leadId}/restore`, { method: "POST" });
}

export function deleteLead(leadId: number): Promise<unknown> {
  return apiRequest(`/leads/${leadId}`, { method: "DELETE" });
}

export function getLeadActivities(leadId: number): Promise<LeadActivity[]> {
  return apiRequest<LeadActivity[]>(`/leads/${leadId}/activities`);
}

export function logLeadActivity(leadId: number, body: LeadActivityInput): Promise<LoggedLeadActivity> {
  return apiRequest<LoggedLeadActivity>(`/leads/${leadId}/activities`, { method: "POST", body: json(body) });
}

export function updateLeadActivity(leadId: number, activityId: number, body: LeadActivityUpdate): Promise<LeadActivity> {
  return apiRequest<LeadActivity>(`/leads/${leadId}/activities/${activityId}`, { method: "PATCH", body: json(body) });
}

export function getLeadsColor(): Promise<LeadsColor> {
  return apiRequest<LeadsColor>("/settings/leads-color");
}

export function saveLeadsColor(color: string): Promise<LeadsColor> {
  return apiRequest<LeadsColor>("/settings/leads-color", { method: "PUT", body: json({ color }) });
}

export const leadsApi = {
  getLeads,
  createLead,
  updateLead,
  convertLead,
  archiveLead,
  restoreLead,
  deleteLead,
  getLeadActivities,
  logLeadActivity,
  updateLeadActivity,
};

export function leadsQueryOptions() {
  return queryOptions({ queryKey: leadKeys.all, queryFn: getLeads });
}

export function useLeads(options: QueryReaderOptions<Lead[], typeof leadKeys.all> = {}) {
  return useQuery({ ...leadsQueryOptions(), ...options });
}

export function leadActivitiesQueryOptions(leadId: number) {
  return queryOptions({ queryKey: leadKeys.activities(leadId), queryFn: () => getLeadActivities(leadId) });
}

export function useLeadActivities(
  leadId: number,
  options: QueryReaderOptions<LeadActivity[], ReturnType<typeof leadKeys.activities>> = {},
) {
  return useQuery({ ...leadActivitiesQueryOptions(leadId), ...options });
}

export function leadsColorQueryOptions(token: string | null) {
  return queryOptions({ queryKey: leadKeys.color(token), queryFn: getLeadsColor, enabled: token !== null });
}

/** The user's leads colour, read while a bearer token exists. */
export function useLeadsColor() {
  const token = useAuthStore((state) => state.token);
  return { token, query: useQuery(leadsColorQueryOptions(token)) };
}
