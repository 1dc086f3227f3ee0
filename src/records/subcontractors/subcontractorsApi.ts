/**
 * The client of the service's /subcontractors endpoints: the register of each
 * workspace, one subcontractor's detail with its documents and payments, the
 * payment summary, and the assignment of subcontractors to projects.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { QueryReaderOptions } from "@/lib/queryReader";
import { scopedListPath } from "@/lib/scopedListPath";
import type {
  NewSubcontractor,
  NewSubcontractorDocument,
  NewSubcontractorPayment,
  Subcontractor,
  SubcontractorChanges,
  SubcontractorDetail,
  SubcontractorPaymentChanges,
  SubcontractorPaymentSummary,
} from "./subcontractorRecords";

/** A workspace: every business ("all") or one business id. */
export type SubcontractorWorkspace = number | "all";

function send<T = unknown>(path: string, method: string, body?: unknown): Promise<T> {
  return apiRequest<T>(path, body === undefined ? { method } : { method, body: JSON.stringify(body) });
}

export function getSubcontractors(workspace: SubcontractorWorkspace, includeArchived = false): Promise<Subcontractor[]> {
  return apiRequest<Subcontractor[]>(scopedListPath("/subcontractors", workspace, includeArchived));
}

export function createSubcontractor(body: NewSubcontractor): Promise<Subcontractor> {
  return send<Subcontractor>("/subcontractors", "POST", body);
}

export function getSubcontractor(subcontractorId: number): Promise<SubcontractorDetail> {
  return apiRequest<SubcontractorDetail>(`/subcontractors/${subcontractorId}`);
}

export function getSubcontractorPaymentSummary(): Promise<SubcontractorPaymentSummary> {
  return apiRequest<SubcontractorPaymentSummary>("/subcontractors/payment-summary");
}

export function updateSubcontractor(subcontractorId: number, body: SubcontractorChanges): Promise<unknown> {
  return send(`/subcontractors/${subcontractorId}`, "PATCH", body);
}

/** Archives: the record, its payments, documents and project history stay and can be restored. */
export function archiveSubcontractor(subcontractorId: number): Promise<unknown> {
  return send(`/subcontractors/${subcontractorId}`, "DELETE");
}

export function restoreSubcontractor(subcontractorId: number): Promise<unknown> {
  return send(`/subcontractors/${subcontractorId}/restore`, "POST");
}

export function deleteSubcontractorPermanently(subcontractorId: number): Promise<unknown> {
  return send(`/subcontractors/${subcontractorId}/permanent`, "DELETE");
}

export function addSubcontractorDocument(subcontractorId: number, body: NewSubcontractorDocument): Promise<unknown> {
  return send(`/subcontractors/${subcontractorId}/documents`, "POST", body);
}

export function addSubcontractorPayment(subcontractorId: number, body: NewSubcontractorPayment): Promise<unknown> {
  return send(`/subcontractors/${subcontractorId}/payments`, "POST", body);
}

/** `expected_updated_at` lets the service refuse an edit of a payment changed since it was read. */
export function updateSubcontractorPayment(paymentId: number, body: SubcontractorPaymentChanges): Promise<unknown> {
  return send(`/subcontractors/records/payments/${paymentId}`, "PATCH", body);
}

export function deleteSubcontractorDocument(documentId: number): Promise<unknown> {
  return send(`/subcontractors/records/documents/${documentId}`, "DELETE");
}

export function deleteSubcontractorPayment(paymentId: number): Promise<unknown> {
  return send(`/subcontractors/records/payments/${paymentId}`, "DELETE");
}

export function getProjectSubcontractors(projectId: number): Promise<Subcontractor[]> {
  return apiRequest<Subcontractor[]>(`/subcontractors/project/${projectId}`);
}

/** Replaces the project's whole assignment list; an empty list removes every assignment. */
export async function setProjectSubcontractors(projectId: number, subcontractorIds: number[]): Promise<void> {
  await send(`/subcontractors/project/${projectId}`, "PUT", { subcontractor_ids: subcontractorIds });
}

export const subcontractorsApi = {
  getSubcontractors,
  createSubcontractor,
  getSubcontractor,
  getSubcontractorPaymentSummary,
  updateSubcontractor,
  archiveSubcontractor,
  restoreSubcontractor,
  deleteSubcontractorPermanently,
  addSubcontractorDocument,
  addSubcontractorPayment,
  updateSubcontractorPayment,
  deleteSubcontractorDocument,
  deleteSubcontractorPayment,
  getProjectSubcontractors,
  setProjectSubcontractors,
};

export const subcontractorKeys = {
  all: ["subcontractors"] as const,
  workspace: (workspace: SubcontractorWorkspace) => ["subcontractors", workspace] as const,
  view: (workspace: SubcontractorWorkspace, showArchived: boolean) => ["subcontractors", workspace, showArchived] as const,
  details: ["subcontractor-detail"] as const,
  detail: (subcontractorId: number) => ["subcontractor-detail", subcontractorId] as const,
  paymentSummary: ["subcontractor-payment-summary"] as const,
  project: (projectId: number) => ["project-subcontractors", projectId] as const,
};

/** What every write of the subcontractors page refreshes, the history timeline included. */
export const SUBCONTRACTOR_WRITE_INVALIDATIONS = [
  subcontractorKeys.all,
  subcontractorKeys.details,
  subcontractorKeys.paymentSummary,
  ["timeline-events"],
] as const;

/** A workspace's active subcontractors (the projects page's assignment choices). */
export function subcontractorsQueryOptions(workspace: SubcontractorWorkspace) {
  return queryOptions({ queryKey: subcontractorKeys.workspace(workspace), queryFn: () => getSubcontractors(workspace) });
}

export function useSubcontractors(
  workspace: SubcontractorWorkspace,
  options: QueryReaderOptions<Subcontractor[], ReturnType<typeof subcontractorKeys.workspace>> = {},
) {
  return useQuery({ ...subcontractorsQueryOptions(workspace), ...options });
}

/** The register of a workspace, active or with the archived ones (the subcontractors page). */
export function subcontractorViewQueryOptions(workspace: SubcontractorWorkspace, showArchived: boolean) {
  return queryOptions({
    queryKey: subcontractorKeys.view(workspace, showArchived),
    queryFn: () => getSubcontractors(workspace, showArchived),
  });
}

export function useSubcontractorView(
  workspace: SubcontractorWorkspace,
  showArchived: boolean,
  options: QueryReaderOptions<Subcontractor[], ReturnType<typeof subcontractorKeys.view>> = {},
) {
  return useQuery({ ...subcontractorViewQueryOptions(workspace, showArchived), ...options });
}

export function subcontractorDetailQueryOptions(subcontractorId: number) {
  return queryOptions({ queryKey: subcontractorKeys.detail(subcontractorId), queryFn: () => getSubcontractor(subcontractorId) });
}

/** One subcontractor with totals, documents and payments; `subcontractorId` null reads nothing. */
export function useSubcontractorDetail(
  subcontractorId: number | null,
  options: QueryReaderOptions<SubcontractorDetail, ReturnType<typeof subcontractorKeys.detail>> = {},
) {
  return useQuery({ ...subcontractorDetailQueryOptions(subcontractorId ?? 0), enabled: subcontractorId !== null, ...options });
}

export function paymentSummaryQueryOptions() {
  return queryOptions({ queryKey: subcontractorKeys.paymentSummary, queryFn: getSubcontractorPaymentSummary });
}

export function useSubcontractorPaymentSummary(
  options: QueryReaderOptions<SubcontractorPaymentSummary, typeof subcontractorKeys.paymentSummary> = {},
) {
  return useQuery({ ...paymentSummaryQueryOptions(), ...options });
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
