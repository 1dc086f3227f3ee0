/**
 * The writes of the template library. Each one refreshes every list a template
 * write can change: the templates, the projects, items and sections made from
 * them, and the history timeline.
 */
import { writeOptions, type WriteOptions } from "@/records/resourceWrite";
import { projectItemKeys, projectKeys, projectSectionKeys } from "@/records/projects";
import {
  addTemplateTask,
  archiveProjectTemplate,
  createProjectFromTemplate,
  createProjectTemplate,
  deleteProjectTemplatePermanently,
  deleteTemplateTask,
  duplicateProjectTemplate,
  projectTemplateKeys,
  restoreProjectTemplate,
  updateProjectTemplate,
  updateTemplateTask,
  type NewProjectTemplate,
  type NewTemplateTask,
  type ProjectTemplateChanges,
  type TemplateTaskFields,
} from "@/records/projectTemplates";

/** Shown when a template write fails without a text of its own. */
export const TEMPLATE_WRITE_FAILED = "The change could not be saved. Please try again.";

const TEMPLATE_DATA_KEYS = [
  projectTemplateKeys.all,
  projectKeys.all,
  projectItemKeys.all,
  projectSectionKeys.all,
  ["timeline-events"],
] as const;

export interface TaskDeletion {
  taskId: number;
  templateId: number;
  /** The task as it was, which the undo adds back in its place. */
  restored: NewTemplateTask;
}

function libraryWrite<TInput, TResult>(
  write: (input: TInput) => Promise<TResult>,
  undo?: WriteOptions<TInput, TResult>["undo"],
): WriteOptions<TInput, TResult> {
  return writeOptions({ write, failureText: TEMPLATE_WRITE_FAILED, refreshes: TEMPLATE_DATA_KEYS, undo });
}

export const projectTemplateWrites = {
  create: libraryWrite((body: NewProjectTemplate) => createProjectTemplate(body)),
  save: libraryWrite(({ templateId, changes }: { templateId: number; changes: ProjectTemplateChanges }) =>
    updateProjectTemplate(templateId, changes),
  ),
  duplicate: libraryWrite((templateId: number) => duplicateProjectTemplate(templateId)),
  archive: libraryWrite(
    (templateId: number) => archiveProjectTemplate(templateId),
    (_answer, templateId) => ({
      message: "Template archived.",
      revert: () => restoreProjectTemplate(templateId),
      failureText: TEMPLATE_WRITE_FAILED,
    }),
  ),
  restore: libraryWrite((templateId: number) => restoreProjectTemplate(templateId)),
  deletePermanently: libraryWrite((templateId: number) => deleteProjectTemplatePermanently(templateId)),
  addTask: libraryWrite(({ templateId, task }: { templateId: number; task: NewTemplateTask }) =>
    addTemplateTask(templateId, task),
  ),
  updateTask: libraryWrite(({ taskId, fields }: { taskId: number; fields: TemplateTaskFields }) =>
    updateTemplateTask(taskId, fields),
  ),
  deleteTask: libraryWrite(
    ({ taskId }: TaskDeletion) => deleteTemplateTask(taskId),
    (_answer, { templateId, restored }) => ({
      message: "Template task deleted.",
      revert: () => addTemplateTask(templateId, restored),
      failureText: TEMPLATE_WRITE_FAILED,
    }),
  ),
  createProject: libraryWrite(({ templateId, name }: { templateId: number; name: string }) =>
    createProjectFromTemplate(templateId, { name }),
  ),
};
