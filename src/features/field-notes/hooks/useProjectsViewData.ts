/**
 * The lists of the projects page for the effective workspace and archive mode,
 * and the lists derived from them.
 */
import { useMemo } from "react";
import type { Business, BusinessList } from "@/records/businesses";
import { useProjectTemplates } from "@/records/projectTemplates";
import { useProjectSubcontractors, useSubcontractors } from "@/records/subcontractors";
import {
  type Project,
  useEveryProject,
  useEveryProjectItem,
  useProjectItems,
  useProjects,
  useProjectSections,
  type WorkspaceScope,
} from "@/records/projects";

export interface ProjectsViewInputs {
  businessList: BusinessList | undefined;
  workspace: WorkspaceScope;
  showArchived: boolean;
  activeProjectId: number | null;
}

const EMPTY: never[] = [];

const byArchiveState = (showArchived: boolean) => (project: Project) => (project.archived_at !== null) === showArchived;

export function useProjectsViewData({ businessList, workspace, showArchived, activeProjectId }: ProjectsViewInputs) {
  // Everything but the businesses waits for them: the workspace is decided by their list.
  const enabled = businessList !== undefined;
  const itemsQuery = useProjectItems(workspace, showArchived, { enabled, refetchOnWindowFocus: "always" });
  const everyItemQuery = useEveryProjectItem({ enabled });
  const sectionsQuery = useProjectSections(workspace, showArchived, { enabled });
  const projectsQuery = useProjects(workspace, showArchived, { enabled, refetchOnWindowFocus: "always" });
  const everyProjectQuery = useEveryProject({ enabled });
  const templatesQuery = useProjectTemplates(workspace, { enabled });
  const subcontractorsQuery = useSubcontractors(workspace, { enabled });
  const assignedQuery = useProjectSubcontractors(enabled ? activeProjectId : null);
  const templates = useMemo(
    () => (templatesQuery.data ?? []).filter((template) => template.archived_at === null),
    [templatesQuery.data],
  );

  // Each derived list is kept while its own answers stay the same, so that a
  // late answer of another list does not redraw every card or recount the statistics.
  const itemsInView = useMemo(() => itemsQuery.data ?? [], [itemsQuery.data]);
  const everyItem = everyItemQuery.data ?? itemsInView;
  const viewProjects = useMemo(
    () => (projectsQuery.data ?? []).filter(byArchiveState(showArchived)),
    [projectsQuery.data, showArchived],
  );
  const allWorkspaceProjects = useMemo(
    () => (everyProjectQuery.data ?? viewProjects).filter(byArchiveState(showArchived)),
    [everyProjectQuery.data, viewProjects, showArchived],
  );
  const businessMap = useMemo(
    () => new Map<number, Business>((businessList?.businesses ?? []).map((business) => [business.id, business])),
    [businessList],
  );
  const derived = {
    itemsInView,
    everyItem,
    sections: sectionsQuery.data ?? EMPTY,
    viewProjects,
    allWorkspaceProjects,
    businessMap,
  };

  return {
    ...derived,
    everyProject: everyProjectQuery.data,
    templates,
    subcontractors: subcontractorsQuery.data ?? [],
    assignedSubcontractors: assignedQuery.data ?? [],
    loadFailed: itemsQuery.isError || projectsQuery.isError,
    firstLoad: itemsQuery.isPending || projectsQuery.isPending,
  };
}

export type ProjectsViewData = ReturnType<typeof useProjectsViewData>;
