import { useCallback, useEffect, useRef, useState, type FormEvent } from "react";
import { isBlankText } from "@/lib/blankText";
import { type Project, type ProjectItem, type ProjectItemChanges } from "@/records/projects";
import { projectItemWrites } from "@/records/projects/projectItemWrites";
import { useResourceWrite } from "@/records/resourceWrite";
import { itemRemoval } from "../api/itemRemoval";
import { readExpandedSections, toggleExpandedSection, withExpandedSection, writeExpandedSections } from "../lib/expandedSections";
import {
  EMPTY_PROJECT_ITEM_DRAFT,
  clearedDraft,
  createItemBody,
  taskHoursError,
  type ProjectItemDraft,
} from "../lib/projectItemBodies";

export interface ProjectItemActionInputs {
  /** The projects of the current list, and of every workspace with archived ones. */
  viewProjects: readonly Project[];
  everyProject: readonly Project[];
  activeProjectId: number | null;
}

/** Sets or drops one entry of a map of lines. */
function withLine<Key>(lines: ReadonlyMap<Key, string>, key: Key, text: string | null): ReadonlyMap<Key, string> {
  if (text === null && !lines.has(key)) return lines;
  const next = new Map(lines);
  if (text === null) next.delete(key);
  else next.set(key, text);
  return next;
}

/** Where a failed deletion is told: the item's project, or the project name of an item without one. */
const statusKey = (item: ProjectItem) => item.project_id ?? item.project_name;

/**
 * What the sections of opened projects share on the page: the open sections,
 * the one create form with its draft, and the item writes with their undo.
 */
export function useProjectItemActions(inputs: ProjectItemActionInputs) {
  const [expanded, setExpanded] = useState<Set<string>>(() => readExpandedSections());
  const [draft, setDraft] = useState<ProjectItemDraft | null>(null);
  // Hours a task cannot hold are refused before anything is sent.
  const [refusal, setRefusal] = useState<string | null>(null);
  const [completionErrors, setCompletionErrors] = useState<ReadonlyMap<number, string>>(new Map());
  // Keyed by project id, or by the project name of items without a project.
  const [statusLines, setStatusLines] = useState<ReadonlyMap<number | string, string>>(new Map());
  const latest = useRef(inputs);
  latest.current = inputs;

  const create = useResourceWrite(projectItemWrites.create, {
    onSuccess: () => setDraft((latestDraft) => (latestDraft ? clearedDraft(latestDraft) : latestDraft)),
  });
  const save = useResourceWrite(projectItemWrites.save);
  const complete = useResourceWrite(projectItemWrites.complete, {
    onFailure: (text, _failure, { itemId }) => setCompletionErrors((errors) => withLine(errors, itemId, text)),
  });
  const remove = useResourceWrite(itemRemoval, {
    onFailure: (text, _failure, { item }) => setStatusLines((lines) => withLine(lines, statusKey(item), text)),
  });

  useEffect(() => writeExpandedSections(expanded), [expanded]);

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
    setRefusal(null);
    create.clearError();
    expandSection(projectId, category);
  }

  function cancelCreate() {
    setRefusal(null);
    create.clearError();
    setDraft(null);
  }

  async function submitCreate(event: FormEvent) {
    event.preventDefault();
    const current = draft;
    if (!current || create.isPending || isBlankText(current.title)) return;
    const hoursProblem = current.category === "project_tasks" ? taskHoursError(current) : null;
    setRefusal(hoursProblem);
    if (hoursProblem) return;
    const { viewProjects, activeProjectId } = latest.current;
    const project =
      viewProjects.find((entry) => entry.id === (current.project_id ?? activeProjectId)) ??
      (current.project_id === null ? viewProjects[0] : undefined);
    if (project) await create.run(createItemBody(project, current));
  }

  /** Answers whether the change was saved, with the failure's text for the row. */
  function saveItem(item: ProjectItem, changes: ProjectItemChanges) {
    return save.run({ itemId: item.id, changes });
  }

  async function toggleCompletion(item: ProjectItem) {
    setCompletionErrors((errors) => withLine(errors, item.id, null));
    await complete.run({ itemId: item.id, completed: !item.is_completed });
  }

  async function deleteItem(item: ProjectItem) {
    const { viewProjects, everyProject } = latest.current;
    setStatusLines((lines) => withLine(lines, statusKey(item), null));
    const project =
      viewProjects.find((entry) => entry.id === item.project_id) ?? everyProject.find((entry) => entry.id === item.project_id);
    await remove.run({ item, project });
  }

  return {
    expanded,
    toggleSection,
    expandSection,
    create: {
      draft,
      error: refusal ?? create.error,
      isCreating: create.isPending,
      open: openCreate,
      change: setDraft,
      cancel: cancelCreate,
      submit: submitCreate,
    },
    isUpdating: save.isPending || complete.isPending,
    completionErrors,
    statusLines,
    saveItem,
    toggleCompletion,
    deleteItem,
  };
}

export type ProjectItemActions = ReturnType<typeof useProjectItemActions>;
