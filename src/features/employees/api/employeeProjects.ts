// The projects a member may be assigned to, read by the "Authorized Projects" section a page at a time.
import { infiniteQueryOptions, queryOptions } from "@tanstack/react-query";
import { PAGE_ROWS } from "@/components/ShowMore";
import { getProjects, readAssignableProjects } from "@/records/projects";

export const employeeProjectKeys = {
  all: ["employee-projects"] as const,
  ofUser: (userId: string) => ["employee-projects", userId] as const,
  /** The projects whose lists the section reads, kept beside its pages under the member's key. */
  projectsOfUser: (userId: string) => ["employee-projects", userId, "projects"] as const,
};

function projectListOptions(userId: string) {
  return queryOptions({ queryKey: employeeProjectKeys.projectsOfUser(userId), queryFn: () => getProjects() });
}

/**
 * Each page reads the assignment lists on from where the last one stopped (its page param is the index of the
 * next project) until a page of boxes has been found: a grown business has tens of thousands of projects, one
 * request each. The project list itself is a long answer: it is read afresh for the first page (a refresh starts
 * there) and taken from the cache for the following ones, whose indexes point into it.
 */
export function employeeProjectsQueryOptions(userId: string) {
  return infiniteQueryOptions({
    queryKey: employeeProjectKeys.ofUser(userId),
    queryFn: async ({ pageParam, client }) => {
      const list = projectListOptions(userId);
      const projects = pageParam === 0 ? await client.fetchQuery(list) : await client.ensureQueryData(list);
      return readAssignableProjects(projects, userId, pageParam, PAGE_ROWS);
    },
    initialPageParam: 0,
    getNextPageParam: (lastPage) => lastPage.next ?? undefined,
  });
}
