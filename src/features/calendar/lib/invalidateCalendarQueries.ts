import type { QueryClient } from "@tanstack/react-query";
import { projectKeys } from "@/records/projects";
import { calendarKeys } from "@/records/calendar";

/** Refreshes everything a calendar write can change, and waits for all of it. */
export async function invalidateCalendarQueries(queryClient: QueryClient): Promise<void> {
  await Promise.all([
    queryClient.invalidateQueries({ queryKey: calendarKeys.all }),
    queryClient.invalidateQueries({ queryKey: calendarKeys.events }),
    queryClient.invalidateQueries({ queryKey: projectKeys.all }),
    queryClient.invalidateQueries({ queryKey: ["timeline-events"] }),
  ]);
}
