/**
 * Creating, renaming, copying into a template, archiving, restoring and
 * permanently deleting projects, with the state of their dialogs.
 */
import { useRef, useState, type FormEvent } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useUndo } from "@/lib/undo";
import { isBlankText } from "@/lib/blankText";
import { createProjectFromTemplate, saveProjectAsTemplate } from "@/records/projectTemplates";
import {
  archiveProject,
  createProject,
  getProjectDeletionImpact,
  hardDeleteProject,
  type Project,
  type ProjectDeletionImpact,
  restoreProject,
  updateProject,
  type WorkspaceScope,
} from "@/records/projects";
import { errorMessage } from "@/features/field-notes/lib/errorMessage";
import {
  ACTION_FAILURE_FALLBACKS,
  CALENDAR_ACCESS_REQUIRED,
  NEW_PROJECT_DEFAULTS,
  effectiveTemplateId,
  successorProject,
  type NewProjectDraft,
  type ProjectActionKind,
} from "../lib/projectLifecycle";
import { freshProjectLists, removeLinkedProjectEvents } from "@/features/field-notes/hooks/projectCalendarActions";
import { refreshProjectData } from "@/features/field-notes/hooks/refreshProjectData";

export interface ProjectAction {
  kind: ProjectActionKind;
  project: Project;
}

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
  const { registerUndo } = useUndo();
  const refresh = () => refreshProjectData(queryClient);

  const [draft, setDraft] = useState<NewProjectDraft | null>(null);
  const [isCreating, setIsCreating] = useState(false);
  const [createError, setCreateError] = useState<string | null>(null);

  const [isUpdating, setIsUpdating] = useState(false);
  const [isSavingTemplate, setIsSavingTemplate] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);

  const [action, setAction] = useState<ProjectAction | null>(null);
  const [impact, setImpact] = useState<ProjectDeletionImpact | null>(null);
  const [isLoadingImpact, setIsLoadingImpact] = useState(false);
  const [actionError, setActionError] = useState<string | null>(null);
  const [runningAction, setRunningAction] = useState<ProjectActionKind | null>(null);
  const running = useRef(false);

  function openNewProject() {
    if (typeof inputs.workspace !== "number") return;
    setCreateError(null);
    setDraft(NEW_PROJECT_DEFAULTS);
  }

  async function submitNewProject(event: FormEvent) {
    event.preventDefault();
    const businessId = inputs.workspace;
    if (!draft || typeof businessId !== "number" || isCreating) return;
    const name = draft.name.trim();
    if (isBlankText(name)) return;
    let request: () => Promise<Project>;
    if (draft.mode === "template") {
      const templateId = Number(effectiveTemplateId(draft, inputs.templates));
      if (!Number.isFinite(templateId) || templateId <= 0) return;
      request = () => createProjectFromTemplate(templateId, { name });
    } else {
      request = () => createProject({ business_id: businessId, name, project_type: draft.project_type });
    }
    setIsCreating(true);
    setCreateError(null);
    try {
      const project = await request();
      inputs.rememberProject(project.id);
      setDraft(null);
      // The lists learn of the project first, so the address naming it is not taken for a stale link.
      await refresh();
      inputs.openProject(project);
    } catch (error) {
      // The dialog stays open with what was typed.
      setCreateError(errorMessage(error, "The project could not be created."));
    } finally {
      setIsCreating(false);
    }
  }

  /** Sends a change of the project; answers whether it was saved. */
  async function changeProject(
    project: Project,
    changes: Parameters<typeof updateProject>[1],
    fallback: string,
  ): Promise<boolean> {
    setIsUpdating(true);
    setNotice(null);
    try {
      await updateProject(project.id, changes);
      await refresh();
      return true;
    } catch (error) {
      setNotice(errorMessage(error, fallback));
      return false;
    } finally {
      setIsUpdating(false);
    }
  }

  /** Throws on failure so that the name editor keeps the typed name. */
  async function renameProject(project: Project, name: string) {
    const before = project.name;
    setIsUpdating(true);
    try {
      await updateProject(project.id, { name });
      if (name !== before) {
        registerUndo({
          message: "Project renamed.",
          onUndo: async () => {
            await updateProject(project.id, { name: before });
            await refresh();
          },
        });
      }
      await refresh();
    } finally {
      setIsUpdating(false);
    }
  }

  async function saveAsTemplate(project: Project) {
    if (isSavingTemplate) return;
    const answer = window.prompt("Template name", `${project.name} Template`);
    const name = answer?.trim();
    if (!name || isBlankText(name)) return;
    setIsSavingTemplate(true);
    setNotice(null);
    try {
      await saveProjectAsTemplate({ project_id: project.id, name });
      await refresh();
    } catch (error) {
      setNotice(errorMessage(error, "The template could not be saved."));
    } finally {
      setIsSavingTemplate(false);
    }
  }

  function openAction(kind: ProjectActionKind, project: Project) {
    setActionError(null);
    setAction({ kind, project });
    if (kind !== "delete") return;
    setImpact(null);
    setIsLoadingImpact(true);
    getProjectDeletionImpact(project.id)
      .then(setImpact)
      .catch((error: unknown) => setActionError(errorMessage(error, "The deletion impact could not be loaded.")))
      .finally(() => setIsLoadingImpact(false));
  }

  function closeAction() {
    if (running.current) return;
    setAction(null);
    setImpact(null);
    setActionError(null);
  }

  async function confirmAction() {
    if (!action || running.current) return;
    const { kind, project } = action;
    running.current = true;
    setRunningAction(kind);
    setActionError(null);
    const successor = successorProject(project, inputs.allWorkspaceProjects);
    try {
      if (kind === "restore") {
        const restored = await restoreProject(project.id);
        await refresh();
        setAction(null);
        inputs.openProject(restored ?? { ...project, archived_at: null });
        return;
      }
      // Linked external events go first. When they are removed and the archive
      // or deletion then fails, the project stays with its events gone: the
      // next synchronisation writes them again.
      await removeLinkedProjectEvents(project, await freshProjectLists(queryClient), CALENDAR_ACCESS_REQUIRED);
      if (kind === "archive") await archiveProject(project.id);
      else await hardDeleteProject(project.id);
      await refresh();
      setAction(null);
      setImpact(null);
      if (successor) inputs.openProject(successor);
      else inputs.overviewOf(project.business_id);
    } catch (error) {
      setActionError(errorMessage(error, ACTION_FAILURE_FALLBACKS[kind]));
      // A clean-up may have changed links before the failure.
      if (kind !== "restore") await refresh().catch(() => undefined);
    } finally {
      running.current = false;
      setRunningAction(null);
    }
  }

  return {
    newProject: {
      draft,
      isCreating,
      error: createError,
      open: openNewProject,
      change: setDraft,
      close: () => setDraft(null),
      submit: submitNewProject,
    },
    isUpdating,
    isSavingTemplate,
    notice,
    renameProject,
    changeProjectType: (project: Project, projectType: Project["project_type"]) =>
      changeProject(project, { project_type: projectType }, "The project type could not be changed."),
    saveAsTemplate,
    setNotice,
    action: {
      current: action,
      impact,
      isLoadingImpact,
      error: actionError,
      running: runningAction,
      open: openAction,
      close: closeAction,
      confirm: confirmAction,
    },
  };
}

export type ProjectLifecycle = ReturnType<typeof useProjectLifecycle>;
