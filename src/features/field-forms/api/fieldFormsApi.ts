/**
 * The field-forms endpoints below /field-forms: records, query keys, fetchers
 * and the reads' options (the writes are in fieldFormWrites.ts).
 */
import { queryOptions } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import { getProjects, type Project } from "@/records/projects";

export type FormFieldType = "text" | "textarea" | "number" | "date" | "checkbox" | "select";

export interface FormField {
  id: string;
  label: string;
  type: FormFieldType;
  required: boolean;
  options: string[];
}

export interface FormTemplate {
  id: number;
  title: string;
  fields: FormField[];
  require_photos: boolean;
  required_days: number[] | null;
  version: unknown;
}

export interface FormSchedule {
  project_id: number;
  template_id: number;
  assignee_id: string;
  title: string;
  assignee_name: string;
}

export type ReportAnswer = string | boolean;

export interface ReportDefinition {
  title: string;
  fields: FormField[];
  business_timezone?: string;
  project_name?: string;
  assignee_name?: string;
}

export interface FieldReport {
  id: number;
  project_id: number;
  template_id: number | null;
  assignee_id: string;
  status: "pending" | "submitted";
  version: unknown;
  answers: Record<string, ReportAnswer>;
  definition: ReportDefinition;
  due_date: string;
  submitted_at: string | null;
  submitter_name: string | null;
}

export interface ReportPhoto {
  id: number;
  project_id: number;
  report_id: number;
  caption: string;
  media_type: string;
  created_at: string;
}

export const PENDING_PAGE_SIZE = 1000;
export const SUBMITTED_PAGE_SIZE = 100;
export const PHOTO_PAGE_SIZE = 50;
export const FORMS_REFETCH_MS = 60_000;

export const fieldFormKeys = {
  allTemplates: ["field-templates"] as const,
  templates: (businessId: number) => ["field-templates", businessId] as const,
  allSchedules: ["field-schedules"] as const,
  businessSchedules: (businessId: number) => ["field-schedules", businessId] as const,
  schedules: (businessId: number, projectId: number | null) => ["field-schedules", businessId, projectId] as const,
  reports: ["field-reports"] as const,
  pendingReports: (businessId: number, projectId: number | null, offset: number) =>
    ["field-reports", businessId, projectId, "pending", offset] as const,
  submittedReports: (projectId: number, offset: number) => ["field-reports", "project", projectId, "submitted", offset] as const,
  projectPhotos: (projectId: number) => ["project-photos", projectId] as const,
  photoPage: (projectId: number, reportId: number | undefined, offset: number) =>
    ["project-photos", projectId, reportId, offset] as const,
  projects: ["field-form-projects"] as const,
};

/** Query text in the order the service documents, skipping absent values. */
function withQuery(path: string, entries: Array<[string, string | number | undefined | null]>): string {
  const query = new URLSearchParams();
  for (const [name, value] of entries) if (value !== undefined && value !== null) query.append(name, String(value));
  const text = query.toString();
  return text ? `${path}?${text}` : path;
}

const jsonBody = (body: unknown) => JSON.stringify(body);

export function getTemplates(businessId: number): Promise<FormTemplate[]> {
  return apiRequest<FormTemplate[]>(withQuery("/field-forms/templates", [["business_id", businessId]]));
}

/** What a create or update of a form sends. */
export interface TemplateBody {
  title: string;
  fields: FormField[];
  require_photos: true;
  required_days: number[] | null;
  version?: unknown;
  source_template_id?: 0;
}

export async function createTemplate(businessId: number, body: TemplateBody): Promise<void> {
  await apiRequest(withQuery("/field-forms/templates", [["business_id", businessId]]), { method: "POST", body: jsonBody(body) });
}

export async function updateTemplate(templateId: number, body: TemplateBody): Promise<void> {
  await apiRequest(`/field-forms/templates/${templateId}`, { method: "PUT", body: jsonBody(body) });
}

export async function deleteTemplate(businessId: number, template: Pick<FormTemplate, "id" | "version">): Promise<void> {
  await apiRequest(
    withQuery(`/field-forms/templates/${template.id}`, [
      ["business_id", businessId],
      ["version", String(template.version)],
    ]),
    { method: "DELETE" },
  );
}

export interface NewSchedule {
  template_id: number;
  project_id: number;
  assignee_auth_user_id: string;
  starts_on: string;
  required_days: number[] | null;
  request_key: string;
}

export async function createSchedule(body: NewSchedule): Promise<void> {
  await apiRequest("/field-forms/schedules", { method: "POST", body: jsonBody(body) });
}

export function getSchedules(businessId: number, projectId: number | null): Promise<FormSchedule[]> {
  return apiRequest<FormSchedule[]>(
    withQuery("/field-forms/schedules", [
      ["business_id", businessId],
      ["project_id", projectId],
    ]),
  );
}

export function getPendingReports(businessId: number, projectId: number | null, offset: number): Promise<FieldReport[]> {
  return apiRequest<FieldReport[]>(
    withQuery("/field-forms/reports", [
      ["business_id", businessId],
      ["project_id", projectId],
      ["status", "pending"],
      ["limit", PENDING_PAGE_SIZE],
      ["offset", offset],
    ]),
  );
}

export function getSubmittedReports(projectId: number, offset: number): Promise<FieldReport[]> {
  return apiRequest<FieldReport[]>(
    withQuery("/field-forms/reports", [
      ["project_id", projectId],
      ["status", "submitted"],
      ["offset", offset],
    ]),
  );
}

export function saveReport(
  reportId: number,
  body: { version: unknown; answers: Record<string, ReportAnswer>; submit: boolean },
): Promise<FieldReport> {
  return apiRequest<FieldReport>(`/field-forms/reports/${reportId}`, { method: "PUT", body: jsonBody(body) });
}

export function attachPhoto(
  reportId: number,
  body: { file_url: string; caption: string; request_key: string },
): Promise<ReportPhoto> {
  return apiRequest<ReportPhoto>(`/field-forms/reports/${reportId}/photos`, { method: "POST", body: jsonBody(body) });
}

export function getProjectPhotos(projectId: number, reportId: number | undefined, offset: number): Promise<ReportPhoto[]> {
  return apiRequest<ReportPhoto[]>(
    withQuery(`/field-forms/projects/${projectId}/photos`, [
      ["offset", offset],
      ["report_id", reportId],
    ]),
  );
}

export async function downloadPhoto(photoId: number): Promise<Blob> {
  const file = await apiRequest(`/field-forms/photos/${photoId}/download`, { responseType: "blob" });
  if (!file) throw new Error("Unable to load photo.");
  return file;
}

const BACKGROUND_OFF = { refetchInterval: FORMS_REFETCH_MS, refetchIntervalInBackground: false } as const;

export function schedulesQueryOptions(businessId: number, projectId: number | null) {
  return queryOptions({
    queryKey: fieldFormKeys.schedules(businessId, projectId),
    queryFn: () => getSchedules(businessId, projectId),
    ...BACKGROUND_OFF,
  });
}

export function pendingReportsQueryOptions(businessId: number, projectId: number | null, offset: number) {
  return queryOptions({
    queryKey: fieldFormKeys.pendingReports(businessId, projectId, offset),
    queryFn: () => getPendingReports(businessId, projectId, offset),
    ...BACKGROUND_OFF,
  });
}

export function templatesQueryOptions(businessId: number) {
  return queryOptions({ queryKey: fieldFormKeys.templates(businessId), queryFn: () => getTemplates(businessId) });
}

export function submittedReportsQueryOptions(projectId: number, offset: number) {
  return queryOptions({
    queryKey: fieldFormKeys.submittedReports(projectId, offset),
    queryFn: () => getSubmittedReports(projectId, offset),
  });
}

export function projectPhotosQueryOptions(projectId: number, reportId: number | undefined, offset: number) {
  return queryOptions({
    queryKey: fieldFormKeys.photoPage(projectId, reportId, offset),
    queryFn: () => getProjectPhotos(projectId, reportId, offset),
  });
}

/** Every project of every business, archived ones included: the forms page's project candidates. */
export function formProjectsQueryOptions() {
  return queryOptions<Project[]>({ queryKey: fieldFormKeys.projects, queryFn: () => getProjects("all", true) });
}
