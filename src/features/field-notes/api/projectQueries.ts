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
    /** One workspace's list (the page's own view). */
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
