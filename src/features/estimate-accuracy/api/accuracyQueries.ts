/**
 * The lists the accuracy page reads: every project item and every project of
 * all workspaces (archived ones left out, as the service lists them without
 * the archive switch), cached under the projects' own prefixes so that other
 * pages' writes refresh the figures.
 */
import { queryOptions } from "@tanstack/react-query";
import { getProjectItems, getProjects, projectItemKeys, projectKeys } from "@/records/projects";

export const accuracyKeys = {
  items: [...projectItemKeys.all, "all"] as const,
  projects: [...projectKeys.all, "all"] as const,
};

export function everyItemQueryOptions() {
  return queryOptions({ queryKey: accuracyKeys.items, queryFn: () => getProjectItems("all") });
}

export function everyProjectQueryOptions() {
  return queryOptions({ queryKey: accuracyKeys.projects, queryFn: () => getProjects("all") });
}
