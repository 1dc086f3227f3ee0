/** Pure rules of the project life cycle: the new-project form and what an archive or deletion needs first. */
import { isBlankText } from "@/lib/blankText";
import type { Project, ProjectType } from "@/records/projects";

export interface NewProjectDraft {
  mode: "blank" | "template";
  name: string;
  /** Template id as text; empty means the first template. */
  template_id: string;
  project_type: ProjectType;
}

export const NEW_PROJECT_DEFAULTS: NewProjectDraft = { mode: "blank", name: "", template_id: "", project_type: "service" };

export const MAX_PROJECT_NAME_LENGTH = 255;

/** The form's template, else the first offered, else none. */
export function effectiveTemplateId(draft: NewProjectDraft, templates: readonly { id: number }[]): string {
  if (draft.template_id) return draft.template_id;
  return templates.length > 0 ? String(templates[0].id) : "";
}

export function canSubmitNewProject(draft: NewProjectDraft, templates: readonly { id: number }[], isSaving: boolean): boolean {
  if (isSaving || isBlankText(draft.name)) return false;
  return draft.mode === "blank" || effectiveTemplateId(draft, templates) !== "";
}

/** A contract project starts blank: choosing "Contract" leaves template mode. */
export function withProjectType(draft: NewProjectDraft, projectType: ProjectType): NewProjectDraft {
  return { ...draft, project_type: projectType, mode: projectType === "contract" ? "blank" : draft.mode };
}

export type ProjectActionKind = "archive" | "restore" | "delete";

export const CALENDAR_ACCESS_REQUIRED =
  "Calendar Synchronization access is required to remove linked events before deleting this project.";

/** The project to open after this one leaves the list: the first other one of its business. */
export function successorProject(project: Project, sameStateProjects: readonly Project[]): Project | null {
  return sameStateProjects.find((entry) => entry.business_id === project.business_id && entry.id !== project.id) ?? null;
}
