/**
 * Which workspace and which project the projects page shows: the state, its
 * resolution against the address and the loaded lists, and the user's moves
 * between overview and project. Pure: the page applies the address changes.
 */
import type { BusinessList } from "@/records/businesses";
import type { Project, WorkspaceScope } from "@/records/projects";
import { projectGroupKey, type ProjectGroup } from "@/features/field-notes/lib/projectGroups";

/** What the user chose: nothing yet, every workspace, or one business. */
export type WorkspaceChoice = null | WorkspaceScope;

export interface ProjectViewState {
  workspaceChoice: WorkspaceChoice;
  showArchived: boolean;
  activeProjectId: number | null;
  /** Key of an opened group that has no project (legacy items). */
  selectedGroupKey: string | null;
  /** Where "All Projects" returns after a project was opened from elsewhere. */
  rememberedWorkspace: WorkspaceScope | null;
  /** The address's project id once applied, so refreshed lists do not apply it again. */
  handledUrlProjectId: number | null;
  /** The first resolution has run. */
  restored: boolean;
}

export function initialProjectViewState(storedProjectId: number | null): ProjectViewState {
  return {
    workspaceChoice: null,
    showArchived: false,
    activeProjectId: storedProjectId,
    selectedGroupKey: null,
    rememberedWorkspace: null,
    handledUrlProjectId: null,
    restored: false,
  };
}

function hasBusiness(list: BusinessList | undefined, id: number): boolean {
  return list?.businesses.some((business) => business.id === id) ?? false;
}

/** The choice when it is "all" or a known business; else the primary business; else "all". */
export function effectiveWorkspace(choice: WorkspaceChoice, list: BusinessList | undefined): WorkspaceScope {
  if (choice === "all") return "all";
  if (typeof choice === "number" && hasBusiness(list, choice)) return choice;
  return list?.primary_business_id ?? "all";
}

export interface ResolutionInputs {
  urlProjectId: number | null;
  businessList: BusinessList;
  /** Every project of every workspace, archived ones included. */
  allProjects: readonly Project[];
}

export interface Resolution {
  state: ProjectViewState;
  /** The address names no visible project: take `projectId` out of it. */
  dropUrlProjectId: boolean;
}

function changed(state: ProjectViewState, changes: Partial<ProjectViewState>): ProjectViewState {
  const keys = Object.keys(changes) as (keyof ProjectViewState)[];
  return keys.some((key) => state[key] !== changes[key]) ? { ...state, ...changes } : state;
}

/** Settles the state against the address and the lists; runs whenever any of them changes. */
export function resolveProjectView(
  state: ProjectViewState,
  { urlProjectId, businessList, allProjects }: ResolutionInputs,
): Resolution {
  const visible = allProjects.filter((project) => hasBusiness(businessList, project.business_id));
  if (urlProjectId !== null) {
    const project = visible.find((entry) => entry.id === urlProjectId);
    if (project && project.id === state.handledUrlProjectId) return { state, dropUrlProjectId: false };
    if (project) {
      return {
        state: changed(state, {
          handledUrlProjectId: project.id,
          showArchived: project.archived_at !== null,
          workspaceChoice: project.business_id,
          activeProjectId: project.id,
          selectedGroupKey: null,
          restored: true,
        }),
        dropUrlProjectId: false,
      };
    }
    return { state: changed(state, { workspaceChoice: null, activeProjectId: null, restored: true }), dropUrlProjectId: true };
  }

  const workspace = effectiveWorkspace(state.workspaceChoice, businessList);
  const choiceValid =
    state.workspaceChoice === null || state.workspaceChoice === "all" || hasBusiness(businessList, state.workspaceChoice);
  const active = state.activeProjectId === null ? null : visible.find((project) => project.id === state.activeProjectId);
  const activeValid =
    state.activeProjectId === null ||
    (active !== undefined && active !== null && (workspace === "all" || active.business_id === workspace));
  if (!choiceValid || !activeValid) {
    return {
      state: changed(state, { handledUrlProjectId: null, workspaceChoice: null, activeProjectId: null, restored: true }),
      dropUrlProjectId: false,
    };
  }
  const firstPass = !state.restored && active ? { showArchived: active.archived_at !== null } : {};
  return { state: changed(state, { handledUrlProjectId: null, ...firstPass, restored: true }), dropUrlProjectId: false };
}

export type ProjectViewAction =
  | { type: "resolved"; state: ProjectViewState }
  | { type: "open-project"; project: Project }
  | { type: "show-all"; urlProjectId: number | null }
  | { type: "all-projects"; urlProjectId: number | null }
  | { type: "choose-workspace"; workspace: WorkspaceScope; urlProjectId: number | null }
  | { type: "remember-workspace"; workspace: WorkspaceScope }
  | { type: "open-group"; group: ProjectGroup; project: Project | null; workspace: WorkspaceScope; urlProjectId: number | null }
  | { type: "overview-of"; businessId: number };

function openProject(state: ProjectViewState, project: Project): ProjectViewState {
  return {
    ...state,
    selectedGroupKey: null,
    workspaceChoice: project.business_id,
    showArchived: project.archived_at !== null,
    activeProjectId: project.id,
  };
}

function showAll(state: ProjectViewState, urlProjectId: number | null): ProjectViewState {
  return { ...state, selectedGroupKey: null, handledUrlProjectId: urlProjectId, activeProjectId: null };
}

export function projectViewReducer(state: ProjectViewState, action: ProjectViewAction): ProjectViewState {
  switch (action.type) {
    case "resolved":
      return action.state;
    case "open-project":
      return openProject(state, action.project);
    case "show-all":
      return showAll(state, action.urlProjectId);
    case "all-projects":
      return showAll(
        state.rememberedWorkspace === null ? state : { ...state, workspaceChoice: state.rememberedWorkspace },
        action.urlProjectId,
      );
    case "choose-workspace":
      return showAll({ ...state, rememberedWorkspace: null, workspaceChoice: action.workspace }, action.urlProjectId);
    case "remember-workspace":
      return { ...state, rememberedWorkspace: action.workspace };
    case "open-group": {
      const remembered = { ...state, rememberedWorkspace: action.workspace };
      if (action.project) return openProject(remembered, action.project);
      return {
        ...showAll(remembered, action.urlProjectId),
        workspaceChoice: action.group.businessId,
        selectedGroupKey: projectGroupKey(action.group.id, action.group.name),
      };
    }
    case "overview-of":
      return { ...state, workspaceChoice: action.businessId, activeProjectId: null, selectedGroupKey: null };
  }
}
