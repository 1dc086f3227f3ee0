/**
 * Deleting a project item, with an undo that adds it back as a new record.
 * An item with an event in an external calendar first leaves a clean-up entry
 * in its project's synchronisation state: without it the event would be left
 * behind.
 */
import {
  createProjectItem,
  deleteProjectItem,
  projectKeys,
  updateProject,
  type Project,
  type ProjectItem,
} from "@/records/projects";
import { PROJECT_DATA_KEYS } from "@/records/projects/projectWrites";
import { writeOptions } from "@/records/resourceWrite";
import { markDeletedItemCleanup } from "@/features/field-notes/calendar-sync/lib/markDeletedItemCleanup";
import { undoDeleteBody } from "../lib/projectItemBodies";

export interface ItemRemoval {
  item: ProjectItem;
  /** The item's project, when the page's lists hold it. */
  project: Project | undefined;
}

export const itemRemoval = writeOptions({
  /** Answers the project with its clean-up entry, when one was stored. */
  write: async ({ item, project }: ItemRemoval): Promise<Project | null> => {
    let marked: Project | null = null;
    if (item.apple_event_id) {
      if (!project) throw new Error("The synchronized project could not be found.");
      marked = await updateProject(project.id, {
        calendar_sync_state: markDeletedItemCleanup(project.calendar_sync_state, item),
      });
    }
    await deleteProjectItem(item.id);
    return marked;
  },
  failureText: "The project item could not be deleted.",
  storeAnswer: (queryClient, marked) => {
    if (!marked) return;
    queryClient.setQueriesData<Project[]>({ queryKey: projectKeys.all }, (list) =>
      Array.isArray(list) ? list.map((entry) => (entry.id === marked.id ? marked : entry)) : list,
    );
  },
  refreshes: PROJECT_DATA_KEYS,
  // A clean-up entry may have been stored before the deletion failed.
  refreshOnFailure: true,
  undo: (_marked, { item }) => ({ message: "Project item deleted.", revert: () => createProjectItem(undoDeleteBody(item)) }),
});
