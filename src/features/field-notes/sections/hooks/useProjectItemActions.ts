import { useCallback, useEffect, useRef, useState, type FormEvent } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useUndo } from "@/lib/undo";
import { isBlankText } from "@/lib/blankText";
import {
  createProjectItem,
  deleteProjectItem,
  type Project,
  type ProjectItem,
  type ProjectItemChanges,
  projectItemKeys,
  projectKeys,
  updateProject,
  updateProjectItem,
} from "@/records/projects";
import { errorMessage } from "@/features/field-notes/lib/errorMessage";
import { readExpandedSections, toggleExpandedSection, withExpandedSection, writeExpandedSections } from "../lib/expandedSections";
import { markDeletedItemCleanup } from "@/features/field-notes/lib/markDeletedItemCleanup";
import {
  EMPTY_PROJECT_ITEM_DRAFT,
  clearedDraft,
  createItemBody,
  taskHoursError,
  undoDeleteBody,
  type ProjectItemDraft,
} from "../lib/projectItemBodies";
import { refreshProjectData } from "@/features/field-notes/hooks/refreshProjectData";

export interface ProjectItemActionInputs {
  /** The projects of the current list, and of every workspace with archived ones. */
  viewProjects: readonly Project[];
  everyProject: readonly Project[];
  activeProjectId: number | null;
}

/**
 * What the sections of opened projects share on the page: the open sections,
 * the one create form with its draft, and the item writes with their undo.
 */
export function useProjectItemActions(inputs: ProjectItemActionInputs) {
  const queryClient = useQueryClient();
  const { registerUndo } = useUndo();
  const [expanded, setExpanded] = useState<Set<string>>(() => readExpandedSections());
  const [draft, setDraft] = useState<ProjectItemDraft | null>(null);
  const [createError, setCreateError] = useState<string | null>(null);
  const [isCreating, setIsCreating] = useState(false);
  const creating = useRef(false);
  const [updating, setUpdating] = useState(0);
  const [completionErrors, setCompletionErrors] = useState<ReadonlyMap<number, string>>(new Map());
  // Keyed by project id, or by the project name of items without a project.
  const [statusLines, setStatusLines] = useState<ReadonlyMap<number | string, string>>(new Map());
  const latest = useRef(inputs);
  latest.current = inputs;

  useEffect(() => writeExpandedSections(expanded), [expanded]);

  const refresh = useCallback(() => refreshProjectData(queryClient), [queryClient]);
  const toggleSection = useCallback(
    (projectId: number | string, category: string) => setExpanded((set) => toggleExpandedSection(set, projectId, category)),
    [],
  );
  const expandSection = useCallback(
    (projectId: number, category: string) => setExpanded((set) => withExpandedSection(set, projectId, category)),
    [],
  );

  // Opening another project keeps the form open for the same category, now aimed at that project.
  useEffect(() => {
    if (inputs.activeProjectId !== null)
      setDraft((current) => (current ? { ...current, project_id: inputs.activeProjectId } : current));
  }, [inputs.activeProjectId]);

  function openCreate(projectId: number, category: string) {
    setDraft({ ...EMPTY_PROJECT_ITEM_DRAFT, project_id: projectId, category });
    setCreateError(null);
    expandSection(projectId, category);
  }

  function cancelCreate() {
    setCreateError(null);
    setDraft(null);
  }

  async function submitCreate(event: FormEvent) {
    event.preventDefault();
    const current = draft;
    if (!current || creating.current || isBlankText(current.title)) return;
    const hoursProblem = current.category === "project_tasks" ? taskHoursError(current) : null;
    if (hoursProblem) return setCreateError(hoursProblem);
    const { viewProjects, activeProjectId } = latest.current;
    const project =
      viewProjects.find((entry) => entry.id === (current.project_id ?? activeProjectId)) ??
      (current.project_id === null ? viewProjects[0] : undefined);
    if (!project) return;
    creating.current = true;
    setIsCreating(true);
    try {
      const created = await createProjectItem(createItemBody(project, current));
      // The page's lists of items are all filtered from this one.
      queryClient.setQueryData<ProjectItem[]>(projectItemKeys.everything, (list) =>
        list && !list.some((item) => item.id === created.id) ? [...list, created] : list,
      );
      setCreateError(null);
      setDraft((latestDraft) => (latestDraft ? clearedDraft(latestDraft) : latestDraft));
      await refresh();
    } catch (error) {
      setCreateError(errorMessage(error, "The project item could not be created."));
    } finally {
      creating.current = false;
      setIsCreating(false);
    }
  }

  async function runUpdate<T>(work: () => Promise<T>): Promise<T> {
    setUpdating((count) => count + 1);
    try {
      return await work();
    } finally {
      setUpdating((count) => count - 1);
    }
  }

  /** Rejects with the failure, so the row can show it and reopen its form. */
  async function saveItem(item: ProjectItem, changes: ProjectItemChanges) {
    await runUpdate(() => updateProjectItem(item.id, changes));
    await refresh();
  }

  function setCompletionError(itemId: number, message: string | null) {
    setCompletionErrors((errors) => {
      const next = new Map(errors);
      if (message) next.set(itemId, message);
      else next.delete(itemId);
      return next;
    });
  }

  async function toggleCompletion(item: ProjectItem) {
    const completed = !item.is_completed;
    setCompletionError(item.id, null);
    try {
      await runUpdate(() => updateProjectItem(item.id, { is_completed: completed }));
    } catch (error) {
      setCompletionError(item.id, errorMessage(error, "The project item could not be saved."));
      return;
    }
    await refresh();
    if (completed) {
      registerUndo({
        message: "Project item completed.",
        onUndo: async () => {
          await updateProjectItem(item.id, { is_completed: false });
          await refresh();
        },
      });
    }
  }

  function setStatusLine(item: ProjectItem, message: string | null) {
    const key = item.project_id ?? item.project_name;
    setStatusLines((lines) => {
      const next = new Map(lines);
      if (message) next.set(key, message);
      else next.delete(key);
      return next;
    });
  }

  async function deleteItem(item: ProjectItem) {
    const { viewProjects, everyProject } = latest.current;
    setStatusLine(item, null);
    try {
      if (item.apple_event_id) {
        const project =
          viewProjects.find((entry) => entry.id === item.project_id) ??
          everyProject.find((entry) => entry.id === item.project_id);
        if (!project) throw new Error("The synchronized project could not be found.");
        // The clean-up entry is stored first: without it the external event would be left behind.
        const saved = await updateProject(project.id, {
          calendar_sync_state: markDeletedItemCleanup(project.calendar_sync_state, item),
        });
        queryClient.setQueriesData<Project[]>({ queryKey: projectKeys.all }, (list) =>
          Array.isArray(list) ? list.map((entry) => (entry.id === saved.id ? saved : entry)) : list,
        );
      }
      await deleteProjectItem(item.id);
      await refresh();
      registerUndo({
        message: "Project item deleted.",
        onUndo: async () => {
          await createProjectItem(undoDeleteBody(item));
          await refresh();
        },
      });
    } catch (error) {
      setStatusLine(item, errorMessage(error, "The project item could not be deleted."));
      await refresh().catch(() => undefined);
    }
  }

  return {
    expanded,
    toggleSection,
    expandSection,
    create: {
      draft,
      error: createError,
      isCreating,
      open: openCreate,
      change: setDraft,
      cancel: cancelCreate,
      submit: submitCreate,
    },
    isUpdating: updating > 0,
    completionErrors,
    statusLines,
    saveItem,
    toggleCompletion,
    deleteItem,
    refresh,
  };
}

export type ProjectItemActions = ReturnType<typeof useProjectItemActions>;
