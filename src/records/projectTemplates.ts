/**
 * The client of the service's /project-templates endpoints: the template
 * library of each business, its tasks, and projects made from templates.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { QueryReaderOptions } from "@/lib/queryReader";
import { scopedListPath } from "@/lib/scopedListPath";
// From the file, not the index: the projects' writes make projects from templates through this module.
import type { Project } from "./projects/projectRecords";

export interface ProjectTemplateTask {
  id: number;
  category: string;
  title: string;
  notes: string | null;
  /** Null is no estimate; 0 is an estimate of zero hours. May arrive as decimal text. */
  estimated_hours: number | string | null;
  default_checked: boolean;
  position: number;
}

export interface ProjectTemplateSection {
  category: string;
  title: string;
  tasks: ProjectTemplateTask[];
}

export interface ProjectTemplate {
  id: number;
  business_id: number;
  name: string;
  description: string | null;
  notes: string | null;
  operating_procedure_links: string | null;
  is_system: boolean;
  is_archived: boolean;
  archived_at: string | null;
  sections: ProjectTemplateSection[];
}

export interface NewProjectTemplate {
  business_id: number;
  name: string;
  description: string | null;
  notes: string | null;
}

export interface ProjectTemplateChanges {
  name: string;
  description: string | null;
  notes: string | null;
  operating_procedure_links: string | null;
}

export interface TemplateTaskFields {
  title: string;
  notes: string | null;
  estimated_hours: number | string | null;
  default_checked: boolean;
}

export interface NewTemplateTask extends TemplateTaskFields {
  category: string;
  /** Only when a deleted task is put back in its place. */
  position?: number;
}

function send<T = unknown>(path: string, method: string, body?: unknown): Promise<T> {
  return apiRequest<T>(path, { method, body: body === undefined ? undefined : JSON.stringify(body) });
}

const templatePath = (templateId: number, action = "") => `/project-templates/${templateId}${action}`;
const taskPath = (taskId: number) => `/project-templates/tasks/${taskId}`;

export function getProjectTemplates(scope: number | "all", includeArchived = false): Promise<ProjectTemplate[]> {
  return apiRequest<ProjectTemplate[]>(scopedListPath("/project-templates", scope, includeArchived));
}

export function createProjectTemplate(body: NewProjectTemplate): Promise<ProjectTemplate> {
  return send<ProjectTemplate>("/project-templates", "POST", body);
}

export async function updateProjectTemplate(templateId: number, body: ProjectTemplateChanges): Promise<void> {
  await send(templatePath(templateId), "PATCH", body);
}

export async function archiveProjectTemplate(templateId: number): Promise<void> {
  await send(templatePath(templateId), "DELETE");
}

export async function restoreProjectTemplate(templateId: number): Promise<void> {
  await send(templatePath(templateId, "/restore"), "POST");
}

export async function deleteProjectTemplatePermanently(templateId: number): Promise<void> {
  await send(templatePath(templateId, "/permanent"), "DELETE");
}

export function duplicateProjectTemplate(templateId: number): Promise<ProjectTemplate> {
  return send<ProjectTemplate>(templatePath(templateId, "/duplicate"), "POST");
}

export function createProjectFromTemplate(templateId: number, body: { name: string }): Promise<Project> {
  return send<Project>(templatePath(templateId, "/create-project"), "POST", body);
}

export async function saveProjectAsTemplate(body: { project_id: number; name: string }): Promise<void> {
  await send("/project-templates/from-project", "POST", body);
}

export async function addTemplateTask(templateId: number, body: NewTemplateTask): Promise<void> {
  await send(templatePath(templateId, "/tasks"), "POST", body);
}

export async function updateTemplateTask(taskId: number, body: TemplateTaskFields): Promise<void> {
  await send(taskPath(taskId), "PATCH", body);
}

export async function deleteTemplateTask(taskId: number): Promise<void> {
  await send(taskPath(taskId), "DELETE");
}

export const projectTemplatesApi = {
  getProjectTemplates,
  createProjectTemplate,
  updateProjectTemplate,
  archiveProjectTemplate,
  restoreProjectTemplate,
  deleteProjectTemplatePermanently,
  duplicateProjectTemplate,
  createProjectFromTemplate,
  saveProjectAsTemplate,
  addTemplateTask,
  updateTemplateTask,
  deleteTemplateTask,
};

export const projectTemplateKeys = {
  all: ["project-templates"] as const,
  /** The projects page's list of one workspace. */
  workspace: (scope: number | "all") => ["project-templates", scope] as const,
  /** The templates page's list with its archived switch. */
  library: (scope: number | "all", includeArchived: boolean) => ["project-templates", scope, includeArchived] as const,
};

/** One workspace's templates as the projects page offers them. */
export function projectTemplatesQueryOptions(scope: number | "all") {
  return queryOptions({ queryKey: projectTemplateKeys.workspace(scope), queryFn: () => getProjectTemplates(scope) });
}

export function useProjectTemplates(
  scope: number | "all",
  options: QueryReaderOptions<ProjectTemplate[], ReturnType<typeof projectTemplateKeys.workspace>> = {},
) {
  return useQuery({ ...projectTemplatesQueryOptions(scope), ...options });
}

/** The templates page's list: one workspace with its archived switch. */
export function templateLibraryQueryOptions(scope: number | "all", includeArchived: boolean) {
  return queryOptions({
    queryKey: projectTemplateKeys.library(scope, includeArchived),
    queryFn: () => getProjectTemplates(scope, includeArchived),
  });
}
