/**
 * The actions of the templates page with their drafts. Drafts are reset only
 * after a success; a failure leaves them as typed and shows its message beside
 * the action (see useTemplateWrites). Archiving and task deletion offer undo.
 */
import { useRef, useState } from "react";
import { useUndo } from "@/lib/undo";
import { isBlankText } from "@/lib/blankText";
import {
  addTemplateTask,
  archiveProjectTemplate,
  createProjectFromTemplate,
  createProjectTemplate,
  deleteProjectTemplatePermanently,
  deleteTemplateTask,
  duplicateProjectTemplate,
  restoreProjectTemplate,
  updateProjectTemplate,
  updateTemplateTask,
  type ProjectTemplate,
  type ProjectTemplateTask,
  type TemplateTaskFields,
} from "@/records/projectTemplates";
import {
  EMPTY_TASK_DRAFT,
  EMPTY_TEMPLATE_DRAFT,
  newTaskBody,
  newTemplateBody,
  restoredTaskBody,
  taskHoursError,
  templateChangesBody,
  type TemplateFields,
} from "../lib/templateBodies";
import type { TemplateScope } from "../lib/templateWorkspace";
import { useTemplateWrites } from "./useTemplateWrites";

export const ARCHIVED_MESSAGE = "Template archived.";
export const TASK_DELETED_MESSAGE = "Template task deleted.";

/** The question before a permanent deletion. */
export function permanentDeleteQuestion(name: string): string {
  return `Permanently delete "${name}"? This cannot be undone.`;
}

/** A task write, or its refusal with the reason beside the action when the hours are more than a task may hold. */
function checkedTaskWrite<T>(body: TemplateTaskFields, write: () => Promise<T>): Promise<T> {
  const problem = taskHoursError(body);
  return problem ? Promise.reject(new Error(problem)) : write();
}

// Messages that belong to the page rather than to the current template.
const PAGE_ERRORS = new Set(["create", "undo"]);

export function useTemplateActions({
  scope,
  template,
  onTemplateChosen,
  onTaskSaved,
  onRestored,
}: {
  scope: TemplateScope;
  template: ProjectTemplate | null;
  onTemplateChosen: (id: number | null) => void;
  onTaskSaved: () => void;
  onRestored: (id: number) => void;
}) {
  const { registerUndo } = useUndo();
  const writes = useTemplateWrites();
  const { run } = writes;
  const [templateDraft, setTemplateDraft] = useState(EMPTY_TEMPLATE_DRAFT);
  const [taskDraft, setTaskDraft] = useState(EMPTY_TASK_DRAFT);
  const [projectName, setProjectName] = useState("");
  const undoCount = useRef(0);

  /** An undo entry whose revert shows its failure like any other write. */
  const offerUndo = (message: string, revert: () => Promise<unknown>) =>
    registerUndo({ message, onUndo: () => run("undo", revert, `undo:${(undoCount.current += 1)}`) });

  const createTemplate = async () => {
    if (typeof scope !== "number" || isBlankText(templateDraft.name)) return;
    const outcome = await run("create", () => createProjectTemplate(newTemplateBody(scope, templateDraft)));
    if (!outcome.ok) return;
    onTemplateChosen(outcome.value.id);
    setTemplateDraft(EMPTY_TEMPLATE_DRAFT);
  };

  const saveTemplate = (fields: TemplateFields) => {
    if (!template || template.is_system || template.archived_at) return;
    void run("save", () => updateProjectTemplate(template.id, templateChangesBody(fields)));
  };

  const duplicateTemplate = async () => {
    if (!template) return;
    const outcome = await run("duplicate", () => duplicateProjectTemplate(template.id));
    if (outcome.ok) onTemplateChosen(outcome.value.id);
  };

  const archiveTemplate = async () => {
    if (!template) return;
    const { id } = template;
    const outcome = await run("archive", () => archiveProjectTemplate(id));
    if (outcome.ok) offerUndo(ARCHIVED_MESSAGE, () => restoreProjectTemplate(id));
  };

  const restoreTemplate = async () => {
    if (!template) return;
    const { id } = template;
    const outcome = await run("restore", () => restoreProjectTemplate(id));
    if (outcome.ok) onRestored(id);
  };

  const deleteTemplate = async () => {
    if (!template || !window.confirm(permanentDeleteQuestion(template.name))) return;
    const { id } = template;
    const outcome = await run("delete", () => deleteProjectTemplatePermanently(id));
    if (outcome.ok) onTemplateChosen(null);
  };

  const addTask = async () => {
    if (!template || isBlankText(taskDraft.title)) return;
    const body = newTaskBody(taskDraft);
    const outcome = await run("addTask", () => checkedTaskWrite(body, () => addTemplateTask(template.id, body)));
    if (outcome.ok) setTaskDraft(EMPTY_TASK_DRAFT);
  };

  const saveTask = async (task: ProjectTemplateTask, body: TemplateTaskFields) => {
    const outcome = await run(
      `task:${task.id}`,
      () => checkedTaskWrite(body, () => updateTemplateTask(task.id, body)),
      "updateTask",
    );
    if (outcome.ok) onTaskSaved();
  };

  const deleteTask = async (task: ProjectTemplateTask) => {
    if (!template) return;
    const templateId = template.id;
    const outcome = await run(`task:${task.id}`, () => deleteTemplateTask(task.id), `deleteTask:${task.id}`);
    if (outcome.ok) offerUndo(TASK_DELETED_MESSAGE, () => addTemplateTask(templateId, restoredTaskBody(task)));
  };

  const createProject = async () => {
    const name = projectName.trim();
    if (!template || isBlankText(name)) return;
    const outcome = await run("createProject", () => createProjectFromTemplate(template.id, { name }));
    if (outcome.ok) setProjectName("");
  };

  return {
    templateDraft,
    setTemplateDraft,
    taskDraft,
    setTaskDraft,
    projectName,
    setProjectName,
    isPending: writes.isPending,
    errorOf: writes.errorOf,
    undoError: writes.errorOf("undo"),
    forgetTemplateErrors: () => writes.clearErrors((key) => PAGE_ERRORS.has(key)),
    createTemplate,
    saveTemplate,
    duplicateTemplate,
    archiveTemplate,
    restoreTemplate,
    deleteTemplate,
    addTask,
    saveTask,
    deleteTask,
    createProject,
  };
}
