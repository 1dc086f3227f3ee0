/**
 * The client of the service's /feedback endpoints: improvement requests sent by
 * every user, and the administrators' list with edit, archive, restore and
 * permanent deletion.
 */
import { queryOptions } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";

export type FeedbackType = "feature" | "improvement" | "bug" | "ux";
export type ImprovementPriority = "low" | "medium" | "high";
export type ImprovementStatus = "new" | "planned" | "in_progress" | "complete";

export interface Improvement {
  id: number;
  title: string;
  description: string | null;
  feedback_type: FeedbackType | string;
  priority: ImprovementPriority | string;
  related_module: string;
  status: ImprovementStatus | string;
  archived_at: string | null;
  completed_at: string | null;
}

export interface ImprovementSubmission {
  title: string;
  description: string | null;
  feedback_type: string;
  priority: string;
  related_module: string;
}

export type ImprovementChanges = Partial<ImprovementSubmission & { status: string }>;

export const feedbackKeys = {
  all: ["feedback"] as const,
  list: (includeArchived: boolean) => [...feedbackKeys.all, includeArchived] as const,
};

/** The timeline lists improvements among its events; it is refreshed after every change here. */
export const TIMELINE_EVENTS_KEY = ["timeline-events"] as const;

const path = (id: number) => `/feedback/${encodeURIComponent(String(id))}`;

export async function submitImprovement(submission: ImprovementSubmission): Promise<void> {
  await apiRequest("/feedback/submit", { method: "POST", body: JSON.stringify(submission) });
}

export function getImprovements(includeArchived = false): Promise<Improvement[]> {
  return apiRequest<Improvement[]>(includeArchived ? "/feedback?include_archived=true" : "/feedback");
}

export async function updateImprovement(id: number, changes: ImprovementChanges): Promise<void> {
  await apiRequest(path(id), { method: "PATCH", body: JSON.stringify(changes) });
}

export async function archiveImprovement(id: number): Promise<void> {
  await apiRequest(path(id), { method: "DELETE" });
}

export async function restoreImprovement(id: number): Promise<void> {
  await apiRequest(`${path(id)}/restore`, { method: "POST" });
}

export async function deleteImprovementPermanently(id: number): Promise<void> {
  await apiRequest(`${path(id)}/permanent`, { method: "DELETE" });
}

export function improvementsQueryOptions(includeArchived: boolean) {
  return queryOptions({ queryKey: feedbackKeys.list(includeArchived), queryFn: () => getImprovements(includeArchived) });
}
