/**
 * Query keys, options and readers of the project lists. Every key of a list
 * begins with its resource prefix, so invalidating "projects", "field-notes"
 * or "field-note-sections" refreshes every page's copy.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import type { QueryReaderOptions } from "@/lib/queryReader";
import { getProjectItems, getProjects, getProjectSections } from "./projectsApi";
import type { Project, ProjectItem, ProjectSection, WorkspaceScope } from "./projectRecords";

/** The key part for the lists of every workspace with archived records. */
export const WITH_ARCHIVE = "with-archive";

function listQueries<Prefix extends string, Row>(
  prefix: Prefix,
  fetchList: (scope?: WorkspaceScope, includeArchived?: boolean) => Promise<Row[]>,
) {
  const keys = {
    all: [prefix] as const,
    scoped: (scope: WorkspaceScope, includeArchived: boolean) => [prefix, scope, includeArchived] as const,
    everything: [prefix, "all", WITH_ARCHIVE] as const,
  };
  return {
    keys,
    /** One workspace's list (the projects page's own view). */
    scoped: (scope: WorkspaceScope, includeArchived: boolean) =>
      queryOptions({ queryKey: keys.scoped(scope, includeArchived), queryFn: () => fetchList(scope, includeArchived) }),
    /** Every workspace, archived records included. */
    everything: () => queryOptions({ queryKey: keys.everything, queryFn: () => fetchList("all", true) }),
    /** What the service lists for the user without a scope (the member view). */
    unscoped: () => queryOptions({ queryKey: keys.all, queryFn: () => fetchList() }),
  };
}

export const projectQueries = listQueries("projects", getProjects);
export const projectItemQueries = listQueries("field-notes", getProjectItems);
export const projectSectionQueries = listQueries("field-note-sections", getProjectSections);

export const projectKeys = projectQueries.keys;
export const projectItemKeys = projectItemQueries.keys;
export const projectSectionKeys = projectSectionQueries.keys;

type Keys = ReturnType<typeof projectKeys.scoped>;
type ItemKeys = ReturnType<typeof projectItemKeys.scoped>;
type SectionKeys = ReturnType<typeof projectSectionKeys.scoped>;

export function useProjects(scope: WorkspaceScope, includeArchived: boolean, options: QueryReaderOptions<Project[], Keys> = {}) {
  return useQuery({ ...projectQueries.scoped(scope, includeArchived), ...options });
}

/** Every project of every workspace, archived ones included. */
export function useEveryProject(options: QueryReaderOptions<Project[], typeof projectKeys.everything> = {}) {
  return useQuery({ ...projectQueries.everything(), ...options });
}

export function useProjectItems(
  scope: WorkspaceScope,
  includeArchived: boolean,
  options: QueryReaderOptions<ProjectItem[], ItemKeys> = {},
) {
  return useQuery({ ...projectItemQueries.scoped(scope, includeArchived), ...options });
}

/** Every project item of every workspace, archived projects' included. */
export function useEveryProjectItem(options: QueryReaderOptions<ProjectItem[], typeof projectItemKeys.everything> = {}) {
  return useQuery({ ...projectItemQueries.everything(), ...options });
}

export function useProjectSections(
  scope: WorkspaceScope,
  includeArchived: boolean,
  options: QueryReaderOptions<ProjectSection[], SectionKeys> = {},
) {
  return useQuery({ ...projectSectionQueries.scoped(scope, includeArchived), ...options });
}
