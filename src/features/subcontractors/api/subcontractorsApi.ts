/**
 * The client of the service's /subcontractors endpoints. For now the register
 * of each workspace and the assignment of subcontractors to projects.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { QueryReaderOptions } from "@/lib/queryReader";
import { scopedListPath } from "@/lib/scopedListPath";

export interface Subcontractor {
  id: number;
  business_id: number;
  company_name: string;
  trade: string;
  primary_contact: string | null;
  phone: string | null;
  email: string | null;
  address: string | null;
  status: string;
  preferred: boolean;
  license_number: string | null;
  license_expiration: string | null;
  general_liability_expires: string | null;
  workers_compensation_expires: string | null;
  w9_received: boolean;
  general_liability_waived: boolean;
  workers_compensation_waived: boolean;
  license_waived: boolean;
  w9_waived: boolean;
  notes: string | null;
  is_archived: boolean;
  archived_at: string | null;
}

export function getSubcontractors(workspace: number | "all", includeArchived = false): Promise<Subcontractor[]> {
  return apiRequest<Subcontractor[]>(scopedListPath("/subcontractors", workspace, includeArchived));
}

export function getProjectSubcontractors(projectId: number): Promise<Subcontractor[]> {
  return apiRequest<Subcontractor[]>(`/subcontractors/project/${projectId}`);
}

/** Replaces the project's whole assignment list; an empty list removes every assignment. */
export async function setProjectSubcontractors(projectId: number, subcontractorIds: number[]): Promise<void> {
  await apiRequest(`/subcontractors/project/${projectId}`, {
    method: "PUT",
    body: JSON.stringify({ subcontractor_ids: subcontractorIds }),
  });
}

export const subcontractorKeys = {
  all: ["subcontractors"] as const,
  workspace: (workspace: number | "all") => ["subcontractors", workspace] as const,
  project: (projectId: number) => ["project-subcontractors", projectId] as const,
};

export const subcontractorsApi = { getSubcontractors, getProjectSubcontractors, setProjectSubcontractors };

/** A workspace's active subcontractors (the projects page's assignment choices). */
export function subcontractorsQueryOptions(workspace: number | "all") {
  return queryOptions({ queryKey: subcontractorKeys.workspace(workspace), queryFn: () => getSubcontractors(workspace) });
}

export function useSubcontractors(
  workspace: number | "all",
  options: QueryReaderOptions<Subcontractor[], ReturnType<typeof subcontractorKeys.workspace>> = {},
) {
  return useQuery({ ...subcontractorsQueryOptions(workspace), ...options });
}

export function projectSubcontractorsQueryOptions(projectId: number) {
  return queryOptions({ queryKey: subcontractorKeys.project(projectId), queryFn: () => getProjectSubcontractors(projectId) });
}

/** The subcontractors assigned to a project; `projectId` null reads nothing. */
export function useProjectSubcontractors(
  projectId: number | null,
  options: QueryReaderOptions<Subcontractor[], ReturnType<typeof subcontractorKeys.project>> = {},
) {
  return useQuery({ ...projectSubcontractorsQueryOptions(projectId ?? 0), enabled: projectId !== null, ...options });
}
