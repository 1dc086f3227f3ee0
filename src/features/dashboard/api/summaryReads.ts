// The reads the summary widgets share: each fetched once for every widget that
// shows it, and only while one of those widgets is visible.
import { useQuery } from "@tanstack/react-query";
import { calendarAgendaOptions, dashboardReservationsOptions } from "@/features/calendar/calendarApi";
import { dashboardCommandCenterQueryOptions } from "@/features/command-center/commandCenterApi";
import { getProjectItems, projectItemKeys } from "@/features/field-notes/projectsApi";
import { intelligenceQueryOptions } from "@/features/intelligence/intelligenceApi";
import type { DashboardWidgetId } from "../lib/dashboardWidgets";
import { useAllWorkspaceProjects } from "./dashboardProjects";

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

export function useSummaryReads(visibleIds: readonly DashboardWidgetId[], today: string) {
  const needed = (read: SummaryRead) => isReadNeeded(read, visibleIds);
  return {
    intelligence: useQuery({ ...intelligenceQueryOptions(), enabled: needed("intelligence") }),
    agenda: useQuery({ ...calendarAgendaOptions(today), enabled: needed("agenda") }),
    reservations: useQuery({ ...dashboardReservationsOptions(today), enabled: needed("reservations") }),
    commandCenter: useQuery({ ...dashboardCommandCenterQueryOptions(), enabled: needed("commandCenter") }),
    projects: useAllWorkspaceProjects(),
    projectItems: useQuery({
      queryKey: dashboardProjectItemsKey,
      queryFn: () => getProjectItems("all"),
      enabled: needed("projectItems"),
    }),
  };
}

export type SummaryReads = ReturnType<typeof useSummaryReads>;
