import type { QueryClient } from "@tanstack/react-query";
import { businessKeys } from "@/records/businesses";
import { calendarKeys } from "@/records/calendar";
import { commandCenterKeys } from "@/records/commandCenter";
import { projectItemKeys, projectKeys, projectSectionKeys } from "@/records/projects";
import { leadKeys } from "@/records/leads";

/** Refreshes every list a write of the leads page can change, and waits for all of them. */
export async function refreshLeadQueries(queryClient: QueryClient): Promise<void> {
  const prefixes = [
    leadKeys.all,
    commandCenterKeys.all,
    commandCenterKeys.items,
    calendarKeys.all,
    projectKeys.all,
    projectItemKeys.all,
    projectSectionKeys.all,
    businessKeys.all,
    leadKeys.calendarActivities,
  ];
  await Promise.all(prefixes.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
}
