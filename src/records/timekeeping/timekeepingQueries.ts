/**
 * Query keys and options of the timekeeping reads. Every key begins with
 * "timekeeping", so a write invalidates them all with `timekeepingKeys.all`.
 */
import { queryOptions } from "@tanstack/react-query";
import { getClassCodes, getCurrentShift, getTimekeepingProjects } from "./timekeepingApi";
import { loadAllTimeEntries } from "./loadAllTimeEntries";

export const timekeepingKeys = {
  all: ["timekeeping"] as const,
  projects: ["timekeeping", "projects"] as const,
  adminProjects: ["timekeeping", "admin-projects"] as const,
  current: ["timekeeping", "current"] as const,
  classCodes: (businessId: number) => ["timekeeping", "class-codes", businessId] as const,
  allClassCodes: (businessId: number) => ["timekeeping", "class-codes", businessId, "all"] as const,
  mine: ["timekeeping", "mine", "all"] as const,
  company: (businessId: number) => ["timekeeping", "company", businessId, "all"] as const,
};

export const timekeepingQueries = {
  projects: () => queryOptions({ queryKey: timekeepingKeys.projects, queryFn: () => getTimekeepingProjects(false) }),
  adminProjects: () => queryOptions({ queryKey: timekeepingKeys.adminProjects, queryFn: () => getTimekeepingProjects(true) }),
  current: () => queryOptions({ queryKey: timekeepingKeys.current, queryFn: getCurrentShift }),
  classCodes: (businessId: number) =>
    queryOptions({ queryKey: timekeepingKeys.classCodes(businessId), queryFn: () => getClassCodes(businessId, false) }),
  allClassCodes: (businessId: number) =>
    queryOptions({ queryKey: timekeepingKeys.allClassCodes(businessId), queryFn: () => getClassCodes(businessId, true) }),
  mine: () => queryOptions({ queryKey: timekeepingKeys.mine, queryFn: () => loadAllTimeEntries() }),
  company: (businessId: number) =>
    queryOptions({ queryKey: timekeepingKeys.company(businessId), queryFn: () => loadAllTimeEntries(businessId) }),
};
