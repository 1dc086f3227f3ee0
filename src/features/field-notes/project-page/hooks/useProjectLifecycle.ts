/**
 * Creating, renaming, retyping, copying into a template, assigning
 * subcontractors to, archiving, restoring and permanently deleting projects,
 * with the state of their dialogs.
 */
import { useReducer, type FormEvent } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { errorText } from "@/lib/errorText";
import { isBlankText } from "@/lib/blankText";
import { getProjectDeletionImpact, type Project, type WorkspaceScope } from "@/records/projects";
import { projectWrites, type NewProjectRequest } from "@/records/projects/projectWrites";
import { useResourceWrite } from "@/records/resourceWrite";
import { freshProjectLists } from "@/features/field-notes/calendar-sync/hooks/projectCalendarActions";
import { projectLeaveWrites } from "../api/projectLeaveWrites";
import { NO_PROJECT_DIALOGS, projectDialogsReducer } from "../lib/projectDialogs";
import { effectiveTemplateId, successorProject, type ProjectActionKind } from "../lib/projectLifecycle";

interface LifecycleInputs {
  workspace: WorkspaceScope;
  templates: readonly { id: number }[];
  /** Every workspace's projects in the current archive state. */
  allWorkspaceProjects: readonly Project[];
  /** Stores the project as the user's active one at once. */
  rememberProject: (projectId: number) => void;
  openProject: (project: Project) => void;
  overviewOf: (businessId: number) => void;
}

export function useProjectLifecycle(inputs: LifecycleInputs) {
  const queryClient = useQueryClient();
  const [dialogs, dispatch] = useReducer(projectDialogsReducer, NO_PROJECT_DIALOGS);

  const create = useResourceWrite(projectWrites.create, {
    onSuccess: (project) => {
      inputs.rememberProject(project.id);
      dispatch({ type: "close-new-project" });
    },
  });
  const rename = useResourceWrite(projectWrites.rename);
  const changeType = useResourceWrite(projectWrites.changeType);
  const saveAsTemplate = useResourceWrite(projectWrites.saveAsTemplate);
  const assign = useResourceWrite(projectWrites.assignSubcontractors);
  const actionWrites = {
    archive: useResourceWrite(projectLeaveWrites.archive),
    delete: useResourceWrite(projectLeaveWrites.delete),
    restore: useResourceWrite(projectWrites.restore),
  };
  const runningAction = (["archive", "delete", "restore"] as const).find((kind) => actionWrites[kind].isPending) ?? null;

  // The card's one notice line tells the latest failure of these writes; starting one puts the line out.
  const noticeWrites = [changeType, saveAsTemplate, assign];
  const clearNotice = () => noticeWrites.forEach((write) => write.clearError());

  function openNewProject() {
    if (typeof inputs.workspace !== "number") return;
    create.clearError();
    dispatch({ type: "open-new-project" });
  }

  async function submitNewProject(event: FormEvent) {
    event.preventDefault();
    const businessId = inputs.workspace;
    const draft = dialogs.newProject;
    if (!draft || typeof businessId !== "number" || create.isPending) return;
    const name = draft.name.trim();
    if (isBlankText(name)) return;
    let request: NewProjectRequest;
    if (draft.mode === "template") {
      const templateId = Number(effectiveTemplateId(draft, inputs.templates));
      if (!Number.isFinite(templateId) || templateId <= 0) return;
      request = { templateId, name };
    } else {
      request = { blank: { business_id: businessId, name, project_type: draft.project_type } };
    }
    // On a failure the dialog stays open with what was typed.
    const outcome = await create.run(request);
    // The lists have learnt of the project by now, so the address naming it is not taken for a stale link.
    if (outcome.ok) inputs.openProject(outcome.value);
  }

  function changeProjectType(project: Project, projectType: Project["project_type"]) {
    clearNotice();
    void changeType.run({ projectId: project.id, projectType });
  }

  function saveProjectAsTemplate(project: Project) {
    if (saveAsTemplate.isPending) return;
    const answer = window.prompt("Template name", `${project.name} Template`);
    const name = answer?.trim();
    if (!name || isBlankText(name)) return;
    clearNotice();
    void saveAsTemplate.run({ project_id: project.id, name });
  }

  function assignSubcontractors(project: Project, subcontractorIds: number[]) {
    clearNotice();
    void assign.run({ projectId: project.id, subcontractorIds });
  }

  function openAction(kind: ProjectActionKind, project: Project) {
    for (const write of Object.values(actionWrites)) write.clearError();
    dispatch({ type: "open-action", action: { kind, project } });
    if (kind !== "delete") return;
    getProjectDeletionImpact(project.id).then(
      (impact) => dispatch({ type: "impact-read", projectId: project.id, impact }),
      (failure: unknown) =>
        dispatch({
          type: "impact-failed",
          projectId: project.id,
          text: errorText(failure, "The deletion impact could not be loaded."),
        }),
    );
  }

  function closeAction() {
    if (runningAction !== null) return;
    for (const write of Object.values(actionWrites)) write.clearError();
    dispatch({ type: "close-action" });
  }

  async function confirmAction() {
    const action = dialogs.action;
    if (!action || runningAction !== null) return;
    const { kind, project } = action;
    if (kind === "restore") {
      const outcome = await actionWrites.restore.run(project.id);
      if (!outcome.ok) return;
      dispatch({ type: "close-action" });
      inputs.openProject(outcome.value ?? { ...project, archived_at: null });
      return;
    }
    const successor = successorProject(project, inputs.allWorkspaceProjects);
    const outcome = await actionWrites[kind].run({ project, readLists: () => freshProjectLists(queryClient) });
    if (!outcome.ok) return;
    dispatch({ type: "close-action" });
    if (successor) inputs.openProject(successor);
    else inputs.overviewOf(project.business_id);
  }

  return {
    newProject: {
      draft: dialogs.newProject,
      isCreating: create.isPending,
      error: create.error,
      open: openNewProject,
      change: (draft: NonNullable<typeof dialogs.newProject>) => dispatch({ type: "change-new-project", draft }),
      close: () => dispatch({ type: "close-new-project" }),
      submit: submitNewProject,
    },
    isUpdating: rename.isPending || changeType.isPending,
    isSavingTemplate: saveAsTemplate.isPending,
    isAssigning: assign.isPending,
    notice: changeType.error ?? saveAsTemplate.error ?? assign.error,
    /** Answers whether the name was saved, with the failure's text for the name editor. */
    renameProject: (project: Project, name: string) => rename.run({ project, name }),
    changeProjectType,
    saveAsTemplate: saveProjectAsTemplate,
    assignSubcontractors,
    action: {
      current: dialogs.action,
      impact: dialogs.impact,
      isLoadingImpact: dialogs.isLoadingImpact,
      error: (dialogs.action && actionWrites[dialogs.action.kind].error) ?? dialogs.impactError,
      running: runningAction,
      open: openAction,
      close: closeAction,
      confirm: confirmAction,
    },
  };
}

export type ProjectLifecycle = ReturnType<typeof useProjectLifecycle>;
