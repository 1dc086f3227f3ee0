// The reads the summary widgets share: each fetched once for every widget that
// shows it, and only while one of those widgets is visible.
import { queryOptions, useQuery } from "@tanstack/react-query";
import { calendarAgendaOptions, dashboardReservationsOptions } from "@/records/calendar";
import { dashboardCommandCenterQueryOptions } from "@/records/commandCenter";
import { getProjectItems, projectItemKeys } from "@/records/projects";
import { intelligenceQueryOptions } from "@/records/intelligence";
import type { DashboardWidgetId } from "../lib/dashboardWidgets";
import { useAllWorkspaceProjects } from "./dashboardProjects";
import { refetchUnlessFresh } from "@/lib/freshOnMount";

export const dashboardProjectItemsKey = [...projectItemKeys.all, "all"] as const;

const READERS = {
  intelligence: ["project-summary", "estimate-snapshot", "upcoming-risks"],
  agenda: ["project-summary", "equipment-summary", "subcontractors-today", "calendar-today"],
  reservations: ["equipment-summary"],
  commandCenter: ["command-center-priorities"],
  projectItems: ["estimate-snapshot"],
} as const satisfies Record<string, readonly DashboardWidgetId[]>;

export type SummaryRead = keyof typeof READERS;

/** Whether any widget that needs the read is visible. */
export function isReadNeeded(read: SummaryRead, visibleIds: readonly DashboardWidgetId[]): boolean {
  return READERS[read].some((id) => visibleIds.includes(id));
}

export function dashboardProjectItemsQueryOptions() {
  return queryOptions({ queryKey: dashboardProjectItemsKey, queryFn: () => getProjectItems("all") });
}

/**
 * The reads that do not depend on the day, with their options: every project
 * item first, by far the largest answer, so that the service starts on it while
 * the others are still being asked.
 */
export function summaryReadOptions() {
  return [
    ["projectItems", dashboardProjectItemsQueryOptions()],
    ["intelligence", intelligenceQueryOptions()],
    ["commandCenter", dashboardCommandCenterQueryOptions()],
  ] as const;
}

/** The reads keyed by the dashboard's today, with their options. */
export function todayReadOptions(today: string) {
  return [
    ["agenda", calendarAgendaOptions(today)],
    ["reservations", dashboardReservationsOptions(today)],
  ] as const;
}

export function useSummaryReads(visibleIds: readonly DashboardWidgetId[], today: string) {
  const needed = (read: SummaryRead) => isReadNeeded(read, visibleIds);
  const onMount = { refetchOnMount: refetchUnlessFresh } as const;
  return {
    intelligence: useQuery({ ...intelligenceQueryOptions(), ...onMount, enabled: needed("intelligence") }),
    agenda: useQuery({ ...calendarAgendaOptions(today), ...onMount, enabled: needed("agenda") }),
    reservations: useQuery({ ...dashboardReservationsOptions(today), ...onMount, enabled: needed("reservations") }),
    commandCenter: useQuery({ ...dashboardCommandCenterQueryOptions(), ...onMount, enabled: needed("commandCenter") }),
    projects: useAllWorkspaceProjects(),
    projectItems: useQuery({ ...dashboardProjectItemsQueryOptions(), ...onMount, enabled: needed("projectItems") }),
  };
}

export type SummaryReads = ReturnType<typeof useSummaryReads>;
