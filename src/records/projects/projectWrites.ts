/**
 * The projects page's writes to its projects. Each one refreshes every list a
 * write of the page can change (`PROJECT_DATA_KEYS`), the activity timeline
 * included.
 */
import { writeOptions } from "@/records/resourceWrite";
import { createProjectFromTemplate, projectTemplateKeys, saveProjectAsTemplate } from "@/records/projectTemplates";
import { setProjectSubcontractors } from "@/records/subcontractors";
import { createProject, generateProjectSchedule, restoreProject, unlockTask, updateProject } from "./projectsApi";
import { projectItemKeys, projectKeys, projectSectionKeys } from "./projectQueries";
import type { NewProject, Project, ProjectChanges, ProjectItem, ProjectType } from "./projectRecords";

/** Every list a write of the projects page can change, the activity timeline included. */
export const PROJECT_DATA_KEYS = [
  projectItemKeys.all,
  projectSectionKeys.all,
  projectKeys.all,
  ["project-subcontractors"],
  projectTemplateKeys.all,
  ["timeline-events"],
] as const;

/** A blank project of a business, or a copy of one of its templates. */
export type NewProjectRequest = { blank: NewProject } | { templateId: number; name: string };

export const projectWrites = {
  create: writeOptions({
    write: (request: NewProjectRequest): Promise<Project> =>
      "blank" in request ? createProject(request.blank) : createProjectFromTemplate(request.templateId, { name: request.name }),
    failureText: "The project could not be created.",
    refreshes: PROJECT_DATA_KEYS,
  }),
  rename: writeOptions({
    write: ({ project, name }: { project: Project; name: string }) => updateProject(project.id, { name }),
    failureText: "The project could not be renamed.",
    refreshes: PROJECT_DATA_KEYS,
    undo: (_answer, { project, name }) =>
      name === project.name
        ? null
        : { message: "Project renamed.", revert: () => updateProject(project.id, { name: project.name }) },
  }),
  changeType: writeOptions({
    write: ({ projectId, projectType }: { projectId: number; projectType: ProjectType }) =>
      updateProject(projectId, { project_type: projectType }),
    failureText: "The project type could not be changed.",
    refreshes: PROJECT_DATA_KEYS,
  }),
  saveStart: writeOptions({
    write: ({ projectId, changes }: { projectId: number; changes: ProjectChanges }) => updateProject(projectId, changes),
    failureText: "The start date could not be saved.",
    refreshes: PROJECT_DATA_KEYS,
  }),
  saveAsTemplate: writeOptions({
    write: (body: { project_id: number; name: string }) => saveProjectAsTemplate(body),
    failureText: "The template could not be saved.",
    refreshes: PROJECT_DATA_KEYS,
  }),
  restore: writeOptions({
    write: (projectId: number) => restoreProject(projectId),
    failureText: "The project could not be restored.",
    refreshes: PROJECT_DATA_KEYS,
  }),
  generateSchedule: writeOptions({
    write: (projectId: number) => generateProjectSchedule(projectId),
    failureText: "Schedule could not be generated.",
    refreshes: PROJECT_DATA_KEYS,
  }),
  /** Sends the manual dates the page shows (null included), so a change by someone else is refused. */
  unlockTask: writeOptions({
    write: (task: ProjectItem) => unlockTask(task.id, task.manual_start ?? null, task.manual_finish ?? null),
    failureText: "Project task could not be unlocked.",
    refreshes: PROJECT_DATA_KEYS,
  }),
  assignSubcontractors: writeOptions({
    write: ({ projectId, subcontractorIds }: { projectId: number; subcontractorIds: number[] }) =>
      setProjectSubcontractors(projectId, subcontractorIds),
    failureText: "The subcontractors could not be assigned.",
    refreshes: PROJECT_DATA_KEYS,
  }),
};
