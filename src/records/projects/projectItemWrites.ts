/**
 * The writes of project items: the owners' create, edit, completion and
 * order, and the progress a member records on a task.
 */
import { writeOptions } from "@/records/resourceWrite";
import { createProjectItem, reorderSectionItems, updateProjectItem } from "./projectsApi";
import { projectItemKeys, projectKeys } from "./projectQueries";
import type { NewProjectItem, ProjectItem, ProjectItemChanges } from "./projectRecords";
import { PROJECT_DATA_KEYS } from "./projectWrites";

const ITEM_SAVE_FAILED = "The project item could not be saved.";

export interface ItemOrder {
  projectId: number;
  category: string;
  itemIds: number[];
}

export const projectItemWrites = {
  create: writeOptions({
    write: (body: NewProjectItem) => createProjectItem(body),
    failureText: "The project item could not be created.",
    refreshes: PROJECT_DATA_KEYS,
    // The page's lists of items are all filtered from this one.
    storeAnswer: (queryClient, created) =>
      queryClient.setQueryData<ProjectItem[]>(projectItemKeys.everything, (list) =>
        list && !list.some((item) => item.id === created.id) ? [...list, created] : list,
      ),
  }),
  save: writeOptions({
    write: ({ itemId, changes }: { itemId: number; changes: ProjectItemChanges }) => updateProjectItem(itemId, changes),
    failureText: ITEM_SAVE_FAILED,
    refreshes: PROJECT_DATA_KEYS,
  }),
  complete: writeOptions({
    write: ({ itemId, completed }: { itemId: number; completed: boolean }) =>
      updateProjectItem(itemId, { is_completed: completed }),
    failureText: ITEM_SAVE_FAILED,
    refreshes: PROJECT_DATA_KEYS,
    undo: (_answer, { itemId, completed }) =>
      completed ? { message: "Project item completed.", revert: () => updateProjectItem(itemId, { is_completed: false }) } : null,
  }),
  /** Answers the section's items in their stored order. */
  reorder: writeOptions({
    write: ({ projectId, category, itemIds }: ItemOrder) => reorderSectionItems(projectId, category, itemIds),
    failureText: "Project item order could not be saved.",
    refreshes: PROJECT_DATA_KEYS,
  }),
  /** A member's status, actual hours or notes of a task. */
  recordProgress: writeOptions({
    write: ({ itemId, changes }: { itemId: number; changes: ProjectItemChanges }) => updateProjectItem(itemId, changes),
    failureText: "The task could not be updated.",
    refreshes: [projectItemKeys.all, projectKeys.all],
  }),
};
