/** Request bodies of the templates page, built from its drafts: texts trimmed, an empty optional text sent as null. */
import { hoursInputError, parseHoursInput } from "@/lib/taskHours";
import type {
  NewProjectTemplate,
  NewTemplateTask,
  ProjectTemplateChanges,
  ProjectTemplateTask,
  TemplateTaskFields,
} from "@/records/projectTemplates";

export interface TemplateDraft {
  name: string;
  description: string;
  notes: string;
}

export interface TemplateFields extends TemplateDraft {
  operatingProcedureLinks: string;
}

export interface TaskDraft {
  title: string;
  notes: string;
  /** The hours field's text. */
  hours: string;
  defaultChecked: boolean;
}

export interface NewTaskDraft extends TaskDraft {
  category: string;
}

export const EMPTY_TEMPLATE_DRAFT: TemplateDraft = { name: "", description: "", notes: "" };
export const EMPTY_TASK_DRAFT: NewTaskDraft = {
  category: "project_tasks",
  title: "",
  notes: "",
  hours: "",
  defaultChecked: false,
};

const optionalText = (text: string | null | undefined) => text?.trim() || null;

export function newTemplateBody(businessId: number, draft: TemplateDraft): NewProjectTemplate {
  return { business_id: businessId, name: draft.name.trim(), description: optionalText(draft.description), notes: null };
}

export function templateChangesBody(fields: TemplateFields): ProjectTemplateChanges {
  return {
    name: fields.name.trim(),
    description: optionalText(fields.description),
    notes: optionalText(fields.notes),
    operating_procedure_links: optionalText(fields.operatingProcedureLinks),
  };
}

export function taskFieldsBody(draft: TaskDraft): TemplateTaskFields {
  return {
    title: draft.title.trim(),
    notes: optionalText(draft.notes),
    estimated_hours: parseHoursInput(draft.hours),
    default_checked: draft.defaultChecked,
  };
}

/** Why a task body cannot be sent (more hours than a task may hold), or null. */
export function taskHoursError(body: Pick<TemplateTaskFields, "estimated_hours">): string | null {
  return body.estimated_hours === null ? null : hoursInputError(String(body.estimated_hours), "Estimated hours");
}

export function newTaskBody(draft: NewTaskDraft): NewTemplateTask {
  return { category: draft.category, ...taskFieldsBody(draft) };
}

/** A deleted task as it was, so that undo puts it back in its place (it gets a new id). */
export function restoredTaskBody(task: ProjectTemplateTask): NewTemplateTask {
  return {
    category: task.category,
    title: task.title,
    notes: task.notes,
    estimated_hours: task.estimated_hours,
    default_checked: task.default_checked,
    position: task.position,
  };
}
