// The projects a member may be assigned to, read by the "Authorized Projects" section.
import { queryOptions } from "@tanstack/react-query";
import { getProjectsWithAssignments } from "@/records/projects";

export const employeeProjectKeys = {
  all: ["employee-projects"] as const,
  ofUser: (userId: string) => ["employee-projects", userId] as const,
};

export function employeeProjectsQueryOptions(userId: string) {
  // The section reads only the member's own entry of each list: whether they may be put on it, and whether they are.
  return queryOptions({ queryKey: employeeProjectKeys.ofUser(userId), queryFn: () => getProjectsWithAssignments(userId) });
}
