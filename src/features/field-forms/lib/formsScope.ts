/**
 * Where the forms page goes and what it shows: the legacy redirects, the
 * workspace and project chosen from the address, and the read-only rules.
 */
import { normalizeWorkDays } from "@/lib/dates";
import { DEFAULT_BUSINESS_TIMEZONE } from "@/lib/businessTimezone";
import type { Business, BusinessList } from "@/records/businesses";
import type { Project } from "@/records/projects";

/** The number in an address parameter when it is a whole number above 0, else null. */
export function positiveId(text: string | null | undefined): number | null {
  if (typeof text !== "string" || !/^\s*\d+\s*$/.test(text)) return null;
  const value = Number(text);
  return Number.isSafeInteger(value) && value > 0 ? value : null;
}

/** Where an old forms address now lives, or null when the page itself answers. */
export function formsRedirect(params: URLSearchParams): string | null {
  const tab = params.get("tab");
  const projectId = positiveId(params.get("projectId"));
  if (tab === "photos") return projectId === null ? "/app/projects" : `/app/projects?projectId=${projectId}&photos=1`;
  if (tab === "chat") return projectId === null ? "/app/chat" : `/app/chat?legacyProjectId=${projectId}`;
  return null;
}

export interface FormAssignmentRef {
  business_id?: unknown;
  project_id?: unknown;
}

export interface ScopeInput {
  employee: boolean;
  canManage: boolean;
  businessList: BusinessList | undefined;
  projects: readonly Project[];
  assignments: readonly FormAssignmentRef[];
  params: URLSearchParams;
}

export interface FormsScope {
  options: Business[];
  business: Business | null;
  candidates: Project[];
  project: Project | null;
  canManage: boolean;
  readOnly: boolean;
  readOnlyProjectIds: number[];
  assignmentProjects: Project[];
  companyWorkDays: number[];
  businessTimeZone: string;
}

export const isReadOnlyProject = (project: Pick<Project, "archived_at" | "status">) =>
  Boolean(project.archived_at) || project.status === "completed";

export function resolveFormsScope({ employee, canManage, businessList, projects, assignments, params }: ScopeInput): FormsScope {
  const assignedBusinesses = new Set(assignments.map((entry) => Number(entry.business_id)));
  const assignedProjects = new Set(assignments.map((entry) => Number(entry.project_id)));
  const businesses = businessList?.businesses ?? [];
  const options = employee ? businesses.filter((business) => assignedBusinesses.has(business.id)) : businesses;
  const allCandidates = employee ? projects.filter((project) => assignedProjects.has(project.id)) : [...projects];

  const wantedBusiness = positiveId(params.get("businessId"));
  const wantedProject = positiveId(params.get("projectId"));
  const projectBusiness = projects.find((project) => project.id === wantedProject)?.business_id ?? null;
  const inOptions = (id: number | null | undefined) => options.find((business) => business.id === id) ?? null;
  const business =
    inOptions(wantedBusiness) ?? inOptions(projectBusiness) ?? inOptions(businessList?.active_business_id) ?? options[0] ?? null;

  const candidates = business ? allCandidates.filter((project) => project.business_id === business.id) : [];
  const project = candidates.find((entry) => entry.id === wantedProject) ?? null;
  return {
    options,
    business,
    candidates,
    project,
    canManage,
    readOnly: project ? isReadOnlyProject(project) : false,
    readOnlyProjectIds: allCandidates.filter(isReadOnlyProject).map((entry) => entry.id),
    assignmentProjects: candidates.filter((entry) => !isReadOnlyProject(entry)),
    companyWorkDays: normalizeWorkDays(business?.work_days),
    businessTimeZone: business?.timezone || DEFAULT_BUSINESS_TIMEZONE,
  };
}
