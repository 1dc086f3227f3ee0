// The projects of every workspace, read to tell whether the customer has any yet.
import { queryOptions, useQuery } from "@tanstack/react-query";
import { getProjects, projectKeys, type Project } from "@/records/projects";
import { refetchUnlessFresh } from "@/lib/freshOnMount";

export const allWorkspaceProjectsKey = [...projectKeys.all, "all"] as const;

export function allWorkspaceProjectsQueryOptions() {
  return queryOptions<Project[]>({ queryKey: allWorkspaceProjectsKey, queryFn: () => getProjects("all") });
}

export function useAllWorkspaceProjects() {
  return useQuery({ ...allWorkspaceProjectsQueryOptions(), refetchOnMount: refetchUnlessFresh });
}
