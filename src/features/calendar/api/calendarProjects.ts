import { queryOptions, useQuery } from "@tanstack/react-query";
import { getProjects, projectKeys, type Project } from "@/records/projects";

/** The projects of every workspace the user sees, for the calendar's project filter and task owners. */
export const calendarProjectsKey = [...projectKeys.all, "calendar-selector"] as const;

export function calendarProjectsOptions() {
  return queryOptions({ queryKey: calendarProjectsKey, queryFn: (): Promise<Project[]> => getProjects() });
}

export function useCalendarProjects() {
  return useQuery(calendarProjectsOptions());
}
