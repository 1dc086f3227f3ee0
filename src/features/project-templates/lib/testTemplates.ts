import type { ProjectTemplate, ProjectTemplateTask } from "@/records/projectTemplates";

let nextTaskId = 1000;

export function makeTask(fields: Partial<ProjectTemplateTask> = {}): ProjectTemplateTask {
  return {
    id: (nextTaskId += 1),
    category: "project_tasks",
    title: "Task",
    notes: null,
    estimated_hours: null,
    default_checked: false,
    position: 1,
    ...fields,
  };
}

export function makeTemplate(fields: Partial<ProjectTemplate> = {}): ProjectTemplate {
  return {
    id: 1,
    business_id: 2,
    name: "Deck",
    description: null,
    notes: null,
    operating_procedure_links: null,
    is_system: false,
    is_archived: false,
    archived_at: null,
    sections: [],
    ...fields,
  };
}
