import { useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { businessKeys, updateBusiness, type Business } from "@/records/businesses";
import type { CalendarDestination } from "@/features/calendar/sync/calendarSynchronization";
import { requestCalendarAccess } from "@/features/calendar/sync/calendarSynchronization";
import type { Project, ProjectItem } from "@/records/projects";
import { errorText } from "@/lib/errorText";
import { useResourceWrite, writeOptions } from "@/records/resourceWrite";
import {
  formatSyncTime,
  freshProjectLists,
  loadCalendarDestinations,
  removeLinkedProjectEvents,
  runProjectCalendarSync,
} from "./projectCalendarActions";
import { refreshProjectData } from "../../hooks/refreshProjectData";

export const DISABLE_ACCESS_REQUIRED =
  "Calendar Synchronization access is required to remove linked project events before disabling synchronization.";

/**
 * The calendar work of the projects page: the destination list of one
 * business at a time, the destination choice, one synchronisation run at a
 * time, and the status line they write for the selected project.
 */
export function useProjectCalendarSync(businesses: readonly Business[]) {
  const queryClient = useQueryClient();
  const [destinations, setDestinations] = useState<{ businessId: number; list: CalendarDestination[] } | null>(null);
  const [status, setStatus] = useState<{ projectId: number; text: string } | null>(null);
  // Listing the destinations reads, and asks for access: not a write, so its busy state is kept here.
  const [isLoading, setIsLoading] = useState(false);
  // Set before any request, so a second click in the same moment is dropped.
  const busy = useRef({ sync: false, choose: false });

  async function destinationsOf(business: Business): Promise<CalendarDestination[]> {
    const list = await loadCalendarDestinations();
    setDestinations({ businessId: business.id, list });
    return list;
  }

  async function load(project: Project, business: Business) {
    setIsLoading(true);
    setStatus(null);
    try {
      await destinationsOf(business);
    } catch (error) {
      setStatus({ projectId: project.id, text: errorText(error, "Calendar destinations could not be loaded.") });
    } finally {
      setIsLoading(false);
    }
  }

  /**
   * Stores the business's destination; clearing it first removes the linked events of the business's
   * projects. The project lists are read again after a failure too: some events may be gone already.
   */
  const assignment = useResourceWrite(
    writeOptions({
      write: async ({ business, calendar }: { business: Business; calendar: CalendarDestination | undefined }) => {
        try {
          if (!calendar) {
            const access = await requestCalendarAccess();
            if (!access.granted) throw new Error(DISABLE_ACCESS_REQUIRED);
            const lists = await freshProjectLists(queryClient);
            for (const entry of lists.projects.filter((candidate) => candidate.business_id === business.id)) {
              await removeLinkedProjectEvents(entry, lists, DISABLE_ACCESS_REQUIRED);
            }
          }
          await updateBusiness(business.id, {
            apple_calendar_id: calendar?.id ?? null,
            apple_calendar_name: calendar?.title ?? null,
          });
          await queryClient.invalidateQueries({ queryKey: businessKeys.all });
          if (!calendar) await refreshProjectData(queryClient);
        } catch (failure) {
          await refreshProjectData(queryClient).catch(() => undefined);
          throw failure;
        }
      },
      failureText: "The business Calendar assignment could not be saved.",
    }),
  );

  async function choose(project: Project, business: Business, destinationId: string) {
    if (busy.current.choose) return;
    busy.current.choose = true;
    setStatus(null);
    const calendar = destinationId ? destinations?.list.find((entry) => entry.id === destinationId) : undefined;
    const outcome = await assignment.run({ business, calendar });
    setStatus({
      projectId: project.id,
      text: !outcome.ok
        ? outcome.error
        : calendar
          ? `${business.name} will sync project timeline tasks to ${calendar.title}.`
          : `${business.name} no longer has a calendar destination assignment.`,
    });
    busy.current.choose = false;
  }

  /** One synchronisation run of a project's events; it answers the status line. */
  const run = useResourceWrite(
    writeOptions({
      write: async ({ project, items }: { project: Project; items: readonly ProjectItem[] }) => {
        const business = businesses.find((entry) => entry.id === project.business_id);
        if (!business) throw new Error("The project business could not be found.");
        const list = await destinationsOf(business);
        const destination = list.find((entry) => entry.id === business.apple_calendar_id);
        if (!destination) throw new Error(`Choose a writable calendar destination for ${business.name} before synchronizing.`);
        const result = await runProjectCalendarSync(project, items, business, destination.id);
        await refreshProjectData(queryClient);
        return result.failures.length > 0
          ? `${result.successes} synced; ${result.failures.length} failed. ${result.failures.join(" ")}`
          : `Calendar synced ${formatSyncTime(new Date())}`;
      },
      failureText: "Calendar synchronization failed.",
    }),
  );

  async function sync(project: Project, items: readonly ProjectItem[]) {
    if (busy.current.sync) return;
    busy.current.sync = true;
    setStatus(null);
    const outcome = await run.run({ project, items });
    setStatus({ projectId: project.id, text: outcome.ok ? outcome.value : outcome.error });
    busy.current.sync = false;
  }

  const isChoosing = assignment.isPending;
  const syncingProject = run.pendingInputs[0]?.project.id ?? null;

  return { destinations, status, isLoading, isChoosing, syncingProject, load, choose, sync };
}

export type ProjectCalendarSync = ReturnType<typeof useProjectCalendarSync>;
