/**
 * Archiving and permanently deleting a project. Its linked external events go
 * first: when they are removed and the archive or deletion then fails, the
 * project stays with its events gone, and the next synchronisation writes
 * them again.
 */
import { archiveProject, hardDeleteProject, type Project, type ProjectItem } from "@/records/projects";
import { PROJECT_DATA_KEYS } from "@/records/projects/projectWrites";
import { writeOptions } from "@/records/resourceWrite";
import { removeLinkedProjectEvents } from "@/features/field-notes/calendar-sync/hooks/projectCalendarActions";
import { CALENDAR_ACCESS_REQUIRED } from "../lib/projectLifecycle";

export interface ProjectLeaving {
  project: Project;
  /** Every project and item as the service has them now: the links to remove are taken from them. */
  readLists: () => Promise<{ projects: Project[]; items: ProjectItem[] }>;
}

function leaving(request: (projectId: number) => Promise<void>, failureText: string) {
  return writeOptions({
    write: async ({ project, readLists }: ProjectLeaving) => {
      await removeLinkedProjectEvents(project, await readLists(), CALENDAR_ACCESS_REQUIRED);
      await request(project.id);
    },
    failureText,
    refreshes: PROJECT_DATA_KEYS,
    // A removal of linked events may have changed links before the failure.
    refreshOnFailure: true,
  });
}

export const projectLeaveWrites = {
  archive: leaving(archiveProject, "The project could not be archived."),
  delete: leaving(hardDeleteProject, "The project could not be permanently deleted."),
};
