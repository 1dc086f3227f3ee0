/**
 * The projects page's lists of one workspace, taken from the lists of every
 * workspace with archived records: the page reads each list once, and the
 * workspace and archive filters are the service's own (a business scope keeps
 * that business's records; without archived records, archived projects and
 * their items stay out).
 */
import type { Project, ProjectItem, WorkspaceScope } from "@/records/projects";

const inScope = (scope: WorkspaceScope, businessId: number) => scope === "all" || businessId === scope;

/** The projects shown in archived mode (archived ones) or outside it (active ones), for the workspace. */
export function projectsInView(projects: readonly Project[], scope: WorkspaceScope, showArchived: boolean): Project[] {
  return projects.filter((project) => inScope(scope, project.business_id) && (project.archived_at !== null) === showArchived);
}

/** The items of the workspace; outside archived mode, without those of archived projects. */
export function itemsInWorkspace(
  items: readonly ProjectItem[],
  projects: readonly Project[],
  scope: WorkspaceScope,
  includeArchived: boolean,
): ProjectItem[] {
  const archived = includeArchived
    ? null
    : new Set(projects.flatMap((project) => (project.archived_at !== null ? [project.id] : [])));
  return items.filter(
    (item) =>
      inScope(scope, item.business_id) && (archived === null || item.project_id === null || !archived.has(item.project_id)),
  );
}
