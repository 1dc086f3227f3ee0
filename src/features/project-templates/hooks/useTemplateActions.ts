/**
 * The actions of the templates page with their drafts. Each action is a write
 * of its own, so only its own button waits and its failure shows beside it
 * until it is tried again. Drafts are reset only after a success; a failure
 * leaves them as typed. Archiving and task deletion offer undo.
 */
import { useState } from "react";
import { isBlankText } from "@/lib/blankText";
import { useResourceWrite } from "@/records/resourceWrite";
import type { ProjectTemplate, ProjectTemplateTask, TemplateTaskFields } from "@/records/projectTemplates";
import { projectTemplateWrites } from "@/records/projectTemplateWrites";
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

/** The question before a permanent deletion. */
export function permanentDeleteQuestion(name: string): string {
  return `Permanently delete "${name}"? This cannot be undone.`;
}

/** Sets or drops one row's line in a map of texts by task id. */
function withTaskText(texts: ReadonlyMap<number, string>, taskId: number, text: string | null): ReadonlyMap<number, string> {
  if (text === null && !texts.has(taskId)) return texts;
  const next = new Map(texts);
  if (text === null) next.delete(taskId);
  else next.set(taskId, text);
  return next;
}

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
  const [templateDraft, setTemplateDraft] = useState(EMPTY_TEMPLATE_DRAFT);
  const [taskDraft, setTaskDraft] = useState(EMPTY_TASK_DRAFT);
  const [projectName, setProjectName] = useState("");
  // More hours than a task may hold are refused before anything is sent, beside the form that holds them.
  const [addTaskRefusal, setAddTaskRefusal] = useState<string | null>(null);
  // Each row's last refusal or failure, kept until that row's next save or deletion.
  const [taskLines, setTaskLines] = useState<ReadonlyMap<number, string>>(new Map());
  const setTaskLine = (taskId: number, text: string | null) => setTaskLines((lines) => withTaskText(lines, taskId, text));

  const create = useResourceWrite(projectTemplateWrites.create);
  const save = useResourceWrite(projectTemplateWrites.save);
  const duplicate = useResourceWrite(projectTemplateWrites.duplicate);
  const archive = useResourceWrite(projectTemplateWrites.archive);
  const restore = useResourceWrite(projectTemplateWrites.restore);
  const deletePermanently = useResourceWrite(projectTemplateWrites.deletePermanently);
  const addTaskWrite = useResourceWrite(projectTemplateWrites.addTask);
  const updateTask = useResourceWrite(projectTemplateWrites.updateTask, {
    onFailure: (text, _failure, { taskId }) => setTaskLine(taskId, text),
  });
  const deleteTaskWrite = useResourceWrite(projectTemplateWrites.deleteTask, {
    onFailure: (text, _failure, { taskId }) => setTaskLine(taskId, text),
  });
  const createProjectWrite = useResourceWrite(projectTemplateWrites.createProject);

  const writes = {
    create,
    save,
    duplicate,
    archive,
    restore,
    delete: deletePermanently,
    addTask: addTaskWrite,
    updateTask,
    createProject: createProjectWrite,
  };
  type ActionKey = keyof typeof writes;
  const isAction = (key: string): key is ActionKey => key in writes;

  const createTemplate = async () => {
    if (typeof scope !== "number" || isBlankText(templateDraft.name)) return;
    const outcome = await create.run(newTemplateBody(scope, templateDraft));
    if (!outcome.ok) return;
    onTemplateChosen(outcome.value.id);
    setTemplateDraft(EMPTY_TEMPLATE_DRAFT);
  };

  const saveTemplate = (fields: TemplateFields) => {
    if (!template || template.is_system || template.archived_at) return;
    void save.run({ templateId: template.id, changes: templateChangesBody(fields) });
  };

  const duplicateTemplate = async () => {
    if (!template) return;
    const outcome = await duplicate.run(template.id);
    if (outcome.ok) onTemplateChosen(outcome.value.id);
  };

  const archiveTemplate = () => {
    if (template) void archive.run(template.id);
  };

  const restoreTemplate = async () => {
    if (!template) return;
    const { id } = template;
    const outcome = await restore.run(id);
    if (outcome.ok) onRestored(id);
  };

  const deleteTemplate = async () => {
    if (!template || !window.confirm(permanentDeleteQuestion(template.name))) return;
    const outcome = await deletePermanently.run(template.id);
    if (outcome.ok) onTemplateChosen(null);
  };

  const addTask = async () => {
    if (!template || isBlankText(taskDraft.title)) return;
    const task = newTaskBody(taskDraft);
    const refusal = taskHoursError(task);
    addTaskWrite.clearError();
    setAddTaskRefusal(refusal);
    if (refusal) return;
    const outcome = await addTaskWrite.run({ templateId: template.id, task });
    if (outcome.ok) setTaskDraft(EMPTY_TASK_DRAFT);
  };

  const saveTask = async (task: ProjectTemplateTask, fields: TemplateTaskFields) => {
    const refusal = taskHoursError(fields);
    setTaskLine(task.id, refusal);
    if (refusal) return;
    const outcome = await updateTask.run({ taskId: task.id, fields });
    if (outcome.ok) onTaskSaved();
  };

  const deleteTask = (task: ProjectTemplateTask) => {
    if (!template || deleteTaskWrite.pendingInputs.some((deletion) => deletion.taskId === task.id)) return;
    setTaskLine(task.id, null);
    void deleteTaskWrite.run({ taskId: task.id, templateId: template.id, restored: restoredTaskBody(task) });
  };

  const createProject = async () => {
    const name = projectName.trim();
    if (!template || isBlankText(name)) return;
    const outcome = await createProjectWrite.run({ templateId: template.id, name });
    if (outcome.ok) setProjectName("");
  };

  /** The failure shown beside an action ("save", "addTask" …) or a task row ("task:<id>"). */
  const errorOf = (key: string): string | null => {
    if (key.startsWith("task:")) return taskLines.get(Number(key.slice("task:".length))) ?? null;
    if (key === "addTask") return addTaskRefusal ?? addTaskWrite.error;
    return isAction(key) ? writes[key].error : null;
  };

  /** Drops what was said about the template left behind; the create form's failure belongs to the page. */
  const forgetTemplateErrors = () => {
    for (const [key, write] of Object.entries(writes)) if (key !== "create") write.clearError();
    setAddTaskRefusal(null);
    setTaskLines(new Map());
  };

  return {
    templateDraft,
    setTemplateDraft,
    taskDraft,
    setTaskDraft,
    projectName,
    setProjectName,
    isPending: (key: string) => isAction(key) && writes[key].isPending,
    errorOf,
    forgetTemplateErrors,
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
