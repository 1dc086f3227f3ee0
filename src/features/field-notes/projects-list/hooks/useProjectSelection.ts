/**
 * The projects page's choice of workspace and project, kept in step with the
 * address (`projectId`) and the user's stored keys.
 */
import { useCallback, useEffect, useMemo, useReducer } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useSearchParams } from "react-router";
import { type Project, projectKeys, type WorkspaceScope } from "@/records/projects";
import { projectsStorageKeys, readStoredPositiveInteger } from "@/lib/userPreferencesStorage";
import type { BusinessList } from "@/records/businesses";
import { parseProjectId } from "@/features/field-notes/lib/parseProjectId";
import type { ProjectGroup } from "@/features/field-notes/lib/projectGroups";
import { effectiveWorkspace, initialProjectViewState, projectViewReducer, resolveProjectView } from "../lib/projectView";

function writeStorage(key: string, value: string | null) {
  try {
    if (value === null) window.localStorage.removeItem(key);
    else window.localStorage.setItem(key, value);
  } catch {
    // A refused storage only loses the remembered choice.
  }
}

export function useProjectSelection(account: string, businessList: BusinessList | undefined) {
  const keys = useMemo(() => projectsStorageKeys(account), [account]);
  const [state, dispatch] = useReducer(projectViewReducer, keys.project, (key) =>
    initialProjectViewState(readStoredPositiveInteger(key)),
  );
  const [searchParams, setSearchParams] = useSearchParams();
  const urlProjectId = parseProjectId(searchParams.get("projectId"));
  const workspace = effectiveWorkspace(state.workspaceChoice, businessList);

  // The workspace key is written for other pages; this page opens on the primary business.
  useEffect(() => {
    if (state.workspaceChoice !== null) writeStorage(keys.workspace, String(state.workspaceChoice));
  }, [state.workspaceChoice, keys.workspace]);

  useEffect(() => {
    if (!state.restored) return;
    writeStorage(keys.project, state.activeProjectId === null ? null : String(state.activeProjectId));
  }, [state.activeProjectId, state.restored, keys.project]);

  const setAddressProject = useCallback(
    (projectId: number | null) => {
      setSearchParams(
        (current) => {
          if (projectId !== null) return new URLSearchParams({ projectId: String(projectId) });
          const next = new URLSearchParams(current);
          next.delete("projectId");
          return next;
        },
        { replace: true },
      );
    },
    [setSearchParams],
  );

  const actions = useMemo(
    () => ({
      openProject(project: Project) {
        dispatch({ type: "open-project", project });
        setAddressProject(project.id);
      },
      showAllProjects() {
        dispatch({ type: "show-all", urlProjectId });
        setAddressProject(null);
      },
      allProjects() {
        dispatch({ type: "all-projects", urlProjectId });
        setAddressProject(null);
      },
      chooseWorkspace(choice: WorkspaceScope) {
        dispatch({ type: "choose-workspace", workspace: choice, urlProjectId });
        setAddressProject(null);
      },
      rememberWorkspace() {
        dispatch({ type: "remember-workspace", workspace });
      },
      openGroup(group: ProjectGroup, project: Project | null) {
        dispatch({ type: "open-group", group, project, workspace, urlProjectId });
        setAddressProject(project?.id ?? null);
      },
      /** After a create: the new project is the stored one at once, before it is opened. */
      rememberProject(projectId: number) {
        writeStorage(keys.project, String(projectId));
      },
      overviewOf(businessId: number) {
        dispatch({ type: "overview-of", businessId });
        setSearchParams(new URLSearchParams(), { replace: true });
      },
    }),
    [urlProjectId, workspace, keys.project, setAddressProject, setSearchParams],
  );

  return { state, dispatch, workspace, searchParams, setSearchParams, urlProjectId, actions };
}

type ProjectSelection = ReturnType<typeof useProjectSelection>;

/** Settles the selection whenever the address, the businesses or the list of every project change. */
export function useProjectResolution(
  { state, dispatch, urlProjectId, setSearchParams }: ProjectSelection,
  businessList: BusinessList | undefined,
  everyProject: readonly Project[] | undefined,
) {
  const queryClient = useQueryClient();
  useEffect(() => {
    // The cache may already hold a newer list than this render saw (a project just created).
    const allProjects = queryClient.getQueryData<Project[]>(projectKeys.everything) ?? everyProject;
    if (!businessList || !allProjects) return;
    const resolution = resolveProjectView(state, { urlProjectId, businessList, allProjects });
    if (resolution.state !== state) dispatch({ type: "resolved", state: resolution.state });
    if (resolution.dropUrlProjectId) {
      setSearchParams(
        (current) => {
          const next = new URLSearchParams(current);
          next.delete("projectId");
          return next;
        },
        { replace: true },
      );
    }
  }, [state, dispatch, urlProjectId, businessList, everyProject, setSearchParams, queryClient]);
}
