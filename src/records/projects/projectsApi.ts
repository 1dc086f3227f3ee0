/**
 * The client of the service's /field-notes endpoints: projects, their items
 * and sections, schedules and the project life cycle. Thin wrappers: one
 * request each, answers passed on unchanged, errors left to the caller.
 */
import { apiRequest } from "@/lib/api";
import { scopedListPath } from "@/lib/scopedListPath";
import type {
  NewProject,
  NewProjectItem,
  NewProjectSection,
  Project,
  ProjectChanges,
  ProjectDeletionImpact,
  ProjectItem,
  ProjectItemChanges,
  ProjectSection,
  ProjectSectionChanges,
  ScheduleGenerationResult,
  WorkspaceScope,
} from "./projectRecords";

function send<T = unknown>(path: string, method: string, body?: unknown): Promise<T> {
  return apiRequest<T>(path, { method, body: body === undefined ? undefined : JSON.stringify(body) });
}

const projectPath = (projectId: number, action = "") => `/field-notes/projects/${projectId}${action}`;

export function getProjectItems(scope?: WorkspaceScope, includeArchived = false): Promise<ProjectItem[]> {
  return apiRequest<ProjectItem[]>(scopedListPath("/field-notes", scope, includeArchived));
}

export function createProjectItem(body: NewProjectItem): Promise<ProjectItem> {
  return send<ProjectItem>("/field-notes", "POST", body);
}

export async function updateProjectItem(itemId: number, patch: ProjectItemChanges): Promise<void> {
  await send(`/field-notes/${itemId}`, "PATCH", patch);
}

export async function deleteProjectItem(itemId: number): Promise<void> {
  await send(`/field-notes/${itemId}`, "DELETE");
}

export function getProjects(scope?: WorkspaceScope, includeArchived = false): Promise<Project[]> {
  return apiRequest<Project[]>(scopedListPath("/field-notes/projects", scope, includeArchived));
}

export function createProject(body: NewProject): Promise<Project> {
  return send<Project>("/field-notes/projects", "POST", body);
}

export function updateProject(projectId: number, patch: ProjectChanges): Promise<Project> {
  return send<Project>(projectPath(projectId), "PATCH", patch);
}

export function generateProjectSchedule(projectId: number): Promise<ScheduleGenerationResult> {
  return send<ScheduleGenerationResult>(projectPath(projectId, "/schedule"), "POST");
}

/** Archives: the project leaves the active lists and can be restored. */
export async function archiveProject(projectId: number): Promise<void> {
  await send(projectPath(projectId), "DELETE");
}

export function getProjectDeletionImpact(projectId: number): Promise<ProjectDeletionImpact> {
  return apiRequest<ProjectDeletionImpact>(projectPath(projectId, "/deletion-impact"));
}

export async function hardDeleteProject(projectId: number): Promise<void> {
  await send(projectPath(projectId, "/hard-delete"), "DELETE");
}

export function restoreProject(projectId: number): Promise<Project> {
  return send<Project>(projectPath(projectId, "/restore"), "POST");
}

export function getProjectSections(scope?: WorkspaceScope, includeArchived = false): Promise<ProjectSection[]> {
  return apiRequest<ProjectSection[]>(scopedListPath("/field-notes/sections", scope, includeArchived));
}

export function createProjectSection(body: NewProjectSection): Promise<ProjectSection> {
  return send<ProjectSection>("/field-notes/sections", "POST", body);
}

export async function updateProjectSection(sectionId: number, patch: ProjectSectionChanges): Promise<void> {
  await send(`/field-notes/sections/${sectionId}`, "PATCH", patch);
}

/** `expectedItemCount` is the number of items shown: the service refuses when it changed. */
export async function deleteProjectSection(sectionId: number, expectedItemCount: number): Promise<void> {
  await send(`/field-notes/sections/${sectionId}?expected_item_count=${expectedItemCount}`, "DELETE");
}

/** Custom category ids are made by the service; they are encoded so none can change the path. */
export function reorderSectionItems(projectId: number, category: string, itemIds: number[]): Promise<ProjectItem[]> {
  return send<ProjectItem[]>(projectPath(projectId, `/categories/${encodeURIComponent(category)}/order`), "PUT", {
    item_ids: itemIds,
  });
}

export async function reorderProjectSections(projectId: number, categories: string[]): Promise<void> {
  await send(projectPath(projectId, "/sections/order"), "PUT", { categories });
}

/** Sends the manual dates the page shows (null included), so a change by someone else is refused. */
export async function unlockTask(
  taskId: number,
  expectedManualStart: string | null,
  expectedManualFinish: string | null,
): Promise<void> {
  await send(`/field-notes/tasks/${taskId}/unlock`, "PATCH", {
    expected_manual_start: expectedManualStart,
    expected_manual_finish: expectedManualFinish,
  });
}

export const projectsApi = {
  getProjectItems,
  createProjectItem,
  updateProjectItem,
  deleteProjectItem,
  getProjects,
  createProject,
  updateProject,
  generateProjectSchedule,
  archiveProject,
  getProjectDeletionImpact,
  hardDeleteProject,
  restoreProject,
  getProjectSections,
  createProjectSection,
  updateProjectSection,
  deleteProjectSection,
  reorderSectionItems,
  reorderProjectSections,
  unlockTask,
};
