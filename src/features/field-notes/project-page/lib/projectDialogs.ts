/**
 * The dialogs of the projects page's life cycle: the new-project form, and the
 * archive, restore or permanent deletion being confirmed with what a deletion
 * would remove. Pure: the page runs the writes and the impact read.
 */
import type { Project, ProjectDeletionImpact } from "@/records/projects";
import { NEW_PROJECT_DEFAULTS, type NewProjectDraft, type ProjectActionKind } from "./projectLifecycle";

export interface ProjectAction {
  kind: ProjectActionKind;
  project: Project;
}

export interface ProjectDialogs {
  /** The new-project form's draft while the form is open. */
  newProject: NewProjectDraft | null;
  /** The action being confirmed. */
  action: ProjectAction | null;
  /** What the deletion being confirmed would remove, once read. */
  impact: ProjectDeletionImpact | null;
  isLoadingImpact: boolean;
  /** Why the impact could not be read. */
  impactError: string | null;
}

export type ProjectDialogEvent =
  | { type: "open-new-project" }
  | { type: "change-new-project"; draft: NewProjectDraft }
  | { type: "close-new-project" }
  | { type: "open-action"; action: ProjectAction }
  | { type: "impact-read"; projectId: number; impact: ProjectDeletionImpact }
  | { type: "impact-failed"; projectId: number; text: string }
  | { type: "close-action" };

export const NO_PROJECT_DIALOGS: ProjectDialogs = {
  newProject: null,
  action: null,
  impact: null,
  isLoadingImpact: false,
  impactError: null,
};

/** Whether an impact answer belongs to the dialog open now (another may have been opened meanwhile). */
const awaitsImpact = (state: ProjectDialogs, projectId: number) =>
  state.action?.kind === "delete" && state.action.project.id === projectId && state.isLoadingImpact;

export function projectDialogsReducer(state: ProjectDialogs, event: ProjectDialogEvent): ProjectDialogs {
  switch (event.type) {
    case "open-new-project":
      return { ...state, newProject: NEW_PROJECT_DEFAULTS };
    case "change-new-project":
      return state.newProject === null ? state : { ...state, newProject: event.draft };
    case "close-new-project":
      return { ...state, newProject: null };
    case "open-action":
      // A deletion first reads what it would remove.
      return {
        ...state,
        action: event.action,
        impact: null,
        isLoadingImpact: event.action.kind === "delete",
        impactError: null,
      };
    case "impact-read":
      return awaitsImpact(state, event.projectId) ? { ...state, impact: event.impact, isLoadingImpact: false } : state;
    case "impact-failed":
      return awaitsImpact(state, event.projectId) ? { ...state, impactError: event.text, isLoadingImpact: false } : state;
    case "close-action":
      return { ...state, action: null, impact: null, isLoadingImpact: false, impactError: null };
  }
}
