/**
 * The lists of the projects page for the effective workspace and archive mode,
 * and the lists derived from them.
 */
import { useMemo } from "react";
import { useQuery } from "@tanstack/react-query";
import { BUSINESSES_QUERY_KEY, getBusinesses, type Business, type BusinessList } from "../../businesses/businessesApi";
import { getProjectTemplates, projectTemplateKeys } from "../../project-templates/api/projectTemplatesApi";
import { getProjectSubcontractors, getSubcontractors, subcontractorKeys } from "../../subcontractors/api/subcontractorsApi";
import { projectItemQueries, projectQueries, projectSectionQueries } from "../api/projectQueries";
import type { Project, WorkspaceScope } from "../api/projectRecords";

export function useBusinessList() {
  return useQuery({ queryKey: BUSINESSES_QUERY_KEY, queryFn: getBusinesses });
}

export interface ProjectsViewInputs {
  businessList: BusinessList | undefined;
  workspace: WorkspaceScope;
  showArchived: boolean;
  activeProjectId: number | null;
}

const byArchiveState = (showArchived: boolean) => (project: Project) => (project.archived_at !== null) === showArchived;

export function useProjectsViewData({ businessList, workspace, showArchived, activeProjectId }: ProjectsViewInputs) {
  const enabled = businessList !== undefined;
  const itemsQuery = useQuery({ ...projectItemQueries.scoped(workspace, showArchived), enabled, refetchOnWindowFocus: "always" });
  const everyItemQuery = useQuery({ ...projectItemQueries.everything(), enabled });
  const sectionsQuery = useQuery({ ...projectSectionQueries.scoped(workspace, showArchived), enabled });
  const projectsQuery = useQuery({ ...projectQueries.scoped(workspace, showArchived), enabled, refetchOnWindowFocus: "always" });
  const everyProjectQuery = useQuery({ ...projectQueries.everything(), enabled });
  const templatesQuery = useQuery({
    queryKey: projectTemplateKeys.workspace(workspace),
    queryFn: () => getProjectTemplates(workspace),
    enabled,
  });
  const subcontractorsQuery = useQuery({
    queryKey: subcontractorKeys.workspace(workspace),
    queryFn: () => getSubcontractors(workspace),
    enabled,
  });
  const assignedQuery = useQuery({
    queryKey: subcontractorKeys.project(activeProjectId ?? 0),
    queryFn: () => getProjectSubcontractors(activeProjectId ?? 0),
    enabled: enabled && activeProjectId !== null,
  });

  const derived = useMemo(() => {
    const itemsInView = itemsQuery.data ?? [];
    const everyItem = everyItemQuery.data ?? itemsInView;
    const viewProjects = (projectsQuery.data ?? []).filter(byArchiveState(showArchived));
    const allWorkspaceProjects = (everyProjectQuery.data ?? viewProjects).filter(byArchiveState(showArchived));
    const businessMap = new Map<number, Business>((businessList?.businesses ?? []).map((business) => [business.id, business]));
    return { itemsInView, everyItem, sections: sectionsQuery.data ?? [], viewProjects, allWorkspaceProjects, businessMap };
  }, [itemsQuery.data, everyItemQuery.data, sectionsQuery.data, projectsQuery.data, everyProjectQuery.data, showArchived, businessList]);

  return {
    ...derived,
    everyProject: everyProjectQuery.data,
    templates: templatesQuery.data ?? [],
    subcontractors: subcontractorsQuery.data ?? [],
    assignedSubcontractors: assignedQuery.data ?? [],
    loadFailed: itemsQuery.isError || projectsQuery.isError,
    firstLoad: itemsQuery.isPending || projectsQuery.isPending,
  };
}

export type ProjectsViewData = ReturnType<typeof useProjectsViewData>;
