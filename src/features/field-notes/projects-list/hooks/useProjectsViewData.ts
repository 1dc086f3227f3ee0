/**
 * The lists of the projects page for the effective workspace and archive mode,
 * and the lists derived from them.
 */
import { useMemo } from "react";
import type { Business, BusinessList } from "@/records/businesses";
import { useProjectTemplates } from "@/records/projectTemplates";
import { useProjectSubcontractors, useSubcontractors } from "@/records/subcontractors";
import { useEveryProject, useEveryProjectItem, useProjectSections, type WorkspaceScope } from "@/records/projects";
import { weakMemo } from "@/lib/weakMemo";
import { itemsInWorkspace, projectsInView } from "../lib/workspaceLists";

// Kept from one visit of the page to the next while the answers are the same.
const workspaceItems = weakMemo(itemsInWorkspace);
const workspaceProjects = weakMemo(projectsInView);

export interface ProjectsViewInputs {
  businessList: BusinessList | undefined;
  workspace: WorkspaceScope;
  showArchived: boolean;
  activeProjectId: number | null;
}

const EMPTY: never[] = [];

export function useProjectsViewData({ businessList, workspace, showArchived, activeProjectId }: ProjectsViewInputs) {
  // Everything but the businesses waits for them: the workspace is decided by their list.
  const enabled = businessList !== undefined;
  // The items and projects are read once, for every workspace with archived records: the
  // statistics, the selector and the calendar clean-up need all of them, and the workspace's
  // lists are filtered from them (a second read of the workspace would fetch most of it again).
  const everyItemQuery = useEveryProjectItem({ enabled, refetchOnWindowFocus: "always" });
  const sectionsQuery = useProjectSections(workspace, showArchived, { enabled });
  const everyProjectQuery = useEveryProject({ enabled, refetchOnWindowFocus: "always" });
  const templatesQuery = useProjectTemplates(workspace, { enabled });
  const subcontractorsQuery = useSubcontractors(workspace, { enabled });
  const assignedQuery = useProjectSubcontractors(enabled ? activeProjectId : null);
  const templates = useMemo(
    () => (templatesQuery.data ?? []).filter((template) => template.archived_at === null),
    [templatesQuery.data],
  );

  // Each derived list is kept while its own answers stay the same, so that a
  // late answer of another list does not redraw every card or recount the statistics.
  const everyProject = everyProjectQuery.data;
  const everyItem = everyItemQuery.data ?? EMPTY;
  const itemsInView = useMemo(
    () => workspaceItems(everyItemQuery.data ?? EMPTY, everyProject ?? EMPTY, workspace, showArchived),
    [everyItemQuery.data, everyProject, workspace, showArchived],
  );
  const viewProjects = useMemo(
    () => workspaceProjects(everyProject ?? EMPTY, workspace, showArchived),
    [everyProject, workspace, showArchived],
  );
  const allWorkspaceProjects = useMemo(
    () => workspaceProjects(everyProject ?? EMPTY, "all", showArchived),
    [everyProject, showArchived],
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
    everyProject,
    templates,
    subcontractors: subcontractorsQuery.data ?? [],
    assignedSubcontractors: assignedQuery.data ?? [],
    loadFailed: everyItemQuery.isError || everyProjectQuery.isError,
    firstLoad: everyItemQuery.isPending || everyProjectQuery.isPending,
  };
}

export type ProjectsViewData = ReturnType<typeof useProjectsViewData>;
