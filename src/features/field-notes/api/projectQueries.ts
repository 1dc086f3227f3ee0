/**
 * Query keys and options of the project lists. Every key of a list begins with
 * its resource prefix, so invalidating "projects", "field-notes" or
 * "field-note-sections" refreshes every page's copy.
 */
import { queryOptions } from "@tanstack/react-query";
import { getProjectItems, getProjects, getProjectSections } from "./projectsApi";
import type { WorkspaceScope } from "./projectRecords";

/** The key part for the lists of every workspace with archived records. */
export const WITH_ARCHIVE = "with-archive";

function listKeys<Prefix extends string>(prefix: Prefix) {
  return {
    all: [prefix] as const,
    scoped: (scope: WorkspaceScope, includeArchived: boolean) => [prefix, scope, includeArchived] as const,
    everything: [prefix, "all", WITH_ARCHIVE] as const,
  };
}

export const projectKeys = listKeys("projects");
export const projectItemKeys = listKeys("field-notes");
export const projectSectionKeys = listKeys("field-note-sections");

export function projectsQueryOptions(scope: WorkspaceScope, includeArchived: boolean) {
  return queryOptions({
    queryKey: projectKeys.scoped(scope, includeArchived),
    queryFn: () => getProjects(scope, includeArchived),
  });
}

/** Every project of every workspace, archived ones included. */
export function allProjectsQueryOptions() {
  return queryOptions({ queryKey: projectKeys.everything, queryFn: () => getProjects("all", true) });
}

export function projectItemsQueryOptions(scope: WorkspaceScope, includeArchived: boolean) {
  return queryOptions({
    queryKey: projectItemKeys.scoped(scope, includeArchived),
    queryFn: () => getProjectItems(scope, includeArchived),
  });
}

export function allProjectItemsQueryOptions() {
  return queryOptions({ queryKey: projectItemKeys.everything, queryFn: () => getProjectItems("all", true) });
}

export function projectSectionsQueryOptions(scope: WorkspaceScope, includeArchived: boolean) {
  return queryOptions({
    queryKey: projectSectionKeys.scoped(scope, includeArchived),
    queryFn: () => getProjectSections(scope, includeArchived),
  });
}
