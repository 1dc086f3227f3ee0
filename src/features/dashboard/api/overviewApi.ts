// The overview lists the service keeps for the dashboard: who is on the clock,
// the reports awaiting the user's review, and marking one reviewed.
import { queryOptions, useQuery } from "@tanstack/react-query";
import type { FieldReport } from "@/features/field-forms/ReportEditor";
import { apiRequest } from "@/lib/api";
import { useAuthStore } from "@/lib/tokenStore";
import { refetchUnlessFresh } from "@/lib/freshOnMount";

export interface ClockedInEmployee {
  id: number | string;
  employee_name: string;
  /** ISO 8601 instant. */
  clock_in_at: string;
  /** IANA zone of the shift. */
  timezone: string;
  project_name: string;
}

export interface OverviewReport {
  id: number;
  title: string;
  project_name: string;
  submitter_name?: string | null;
}

export const overviewKeys = {
  employees: (token: string | null) => ["overview-employees", token] as const,
  reportsPrefix: ["overview-reports"] as const,
  reports: (token: string | null) => ["overview-reports", token] as const,
  report: (reportId: number) => ["overview-report", reportId] as const,
};

/** The two overview lists are read again this often while the dashboard is open. */
export const OVERVIEW_POLL_MS = 30_000;

export function getClockedInEmployees(): Promise<ClockedInEmployee[]> {
  return apiRequest<ClockedInEmployee[]>("/overview/employees");
}

export function getOverviewReports(): Promise<OverviewReport[]> {
  return apiRequest<OverviewReport[]>("/overview/reports");
}

export function getOverviewReport(reportId: number): Promise<FieldReport> {
  return apiRequest<FieldReport>(`/overview/reports/${reportId}`);
}

export async function markReportReviewed(reportId: number, version: unknown): Promise<void> {
  await apiRequest(`/overview/reports/${reportId}/review`, { method: "POST", body: JSON.stringify({ version }) });
}

function polled<T>(queryKey: readonly unknown[], queryFn: () => Promise<T>, token: string | null) {
  return queryOptions({
    queryKey,
    queryFn,
    enabled: Boolean(token),
    refetchInterval: OVERVIEW_POLL_MS,
    retry: false,
    refetchOnMount: refetchUnlessFresh,
  });
}

export function clockedInEmployeesQueryOptions(token: string | null) {
  return polled(overviewKeys.employees(token), getClockedInEmployees, token);
}

export function overviewReportsQueryOptions(token: string | null) {
  return polled(overviewKeys.reports(token), getOverviewReports, token);
}

export function useClockedInEmployees() {
  const token = useAuthStore((state) => state.token);
  return useQuery(clockedInEmployeesQueryOptions(token));
}

export function useOverviewReports() {
  const token = useAuthStore((state) => state.token);
  return useQuery(overviewReportsQueryOptions(token));
}

export function useOverviewReport(reportId: number) {
  return useQuery({ queryKey: overviewKeys.report(reportId), queryFn: () => getOverviewReport(reportId), retry: false });
}
