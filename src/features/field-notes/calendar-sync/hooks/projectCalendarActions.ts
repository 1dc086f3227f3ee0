/**
 * The projects page's calendar actions against the real calendars and the
 * service: the destination list, a project's synchronisation and the removal
 * of a project's linked events before it is archived, deleted or loses its
 * business's destination.
 */
import type { QueryClient } from "@tanstack/react-query";
import {
  loadWritableDestinations,
  requestCalendarAccess,
  type CalendarDestination,
} from "@/features/calendar/sync/calendarSynchronization";
import { externalEventOperations, type SyncRunSummary } from "@/features/calendar/sync/engine";
import {
  type Project,
  type ProjectItem,
  projectItemQueries,
  projectQueries,
  updateProject,
  updateProjectItem,
} from "@/records/projects";
import { hasCalendarLinks } from "../lib/hasCalendarLinks";
import { removeProjectCalendarEvents } from "../lib/projectCalendarRemoval";
import { syncProjectCalendar, type CalendarBusiness } from "../lib/projectCalendarRun";

export const NO_DESTINATIONS = "No writable calendar destinations are available.";

/** The writable calendars, once access is granted; an empty list is a failure. */
export async function loadCalendarDestinations(): Promise<CalendarDestination[]> {
  const destinations = await loadWritableDestinations();
  if (destinations.length === 0) throw new Error(NO_DESTINATIONS);
  return destinations;
}

export function runProjectCalendarSync(
  project: Project,
  items: readonly ProjectItem[],
  business: CalendarBusiness,
  destinationId: string,
): Promise<SyncRunSummary> {
  return syncProjectCalendar(project, items, business, destinationId, {
    ...externalEventOperations,
    updateItem: updateProjectItem,
    updateProject,
  });
}

/** Every project and item as the service has them now, archived ones included. */
export async function freshProjectLists(queryClient: QueryClient): Promise<{ projects: Project[]; items: ProjectItem[] }> {
  const [projects, items] = await Promise.all([
    queryClient.fetchQuery({ ...projectQueries.everything(), staleTime: 0 }),
    queryClient.fetchQuery({ ...projectItemQueries.everything(), staleTime: 0 }),
  ]);
  return { projects, items };
}

/**
 * Deletes the project's linked events, as the lists (read afresh by the
 * caller, so that links written since the page loaded are not left behind)
 * hold them. Nothing happens without links; without calendar access it fails
 * with `accessRequired`; a deletion that fails fails the whole action, so the
 * caller goes no further.
 */
export async function removeLinkedProjectEvents(
  project: Project,
  lists: { projects: readonly Project[]; items: readonly ProjectItem[] },
  accessRequired: string,
): Promise<void> {
  const current = lists.projects.find((entry) => entry.id === project.id) ?? project;
  const items = lists.items.filter((item) => item.project_id === project.id);
  if (!hasCalendarLinks(current, items)) return;
  const access = await requestCalendarAccess();
  if (!access.granted) throw new Error(accessRequired);
  const result = await removeProjectCalendarEvents(current, items, {
    deleteEvent: externalEventOperations.deleteEvent,
    updateItem: updateProjectItem,
    updateProject,
  });
  if (result.failures.length > 0) throw new Error(`Linked calendar events could not be removed. ${result.failures.join(" ")}`);
}

const SYNC_TIME = new Intl.DateTimeFormat(undefined, { month: "short", day: "numeric", hour: "numeric", minute: "2-digit" });

/** An instant as abbreviated month, day, hour and two-digit minute in the user's locale. */
export function formatSyncTime(instant: string | Date): string {
  const date = typeof instant === "string" ? new Date(instant) : instant;
  return Number.isNaN(date.getTime()) ? String(instant) : SYNC_TIME.format(date);
}
