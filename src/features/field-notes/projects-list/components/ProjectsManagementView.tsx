import { useCallback, useEffect, useMemo, useRef } from "react";
import { Plus } from "lucide-react";
import { PageFrame } from "@/components/PageFrame";
import type { Project, ProjectItem } from "@/records/projects";
import { useProjectLifecycle } from "@/features/field-notes/project-page/hooks/useProjectLifecycle";
import { useProjectResolution, useProjectSelection } from "../hooks/useProjectSelection";
import { useProjectsViewData } from "../hooks/useProjectsViewData";
import { useBusinesses, type Business } from "@/records/businesses";
import { weakMemo } from "@/lib/weakMemo";
import { indexProjectLabor, laborStatsFor } from "@/features/field-notes/lib/laborStats";
import { buildProjectGroups, projectGroupKey, type ProjectGroup } from "@/features/field-notes/lib/projectGroups";
import { NewProjectDialog } from "@/features/field-notes/project-page/components/NewProjectDialog";
import { ProjectActionDialog } from "@/features/field-notes/project-page/components/ProjectActionDialog";
import { ProjectCard } from "@/features/field-notes/project-page/components/ProjectCard";
import { ProjectCardPanels } from "@/features/field-notes/project-page/components/ProjectCardPanels";
import { ProjectOverview } from "./ProjectOverview";
import { ProjectsToolbar } from "./ProjectsToolbar";
import { JobSitePanel } from "@/features/field-notes/job-site/components/JobSitePanel";
import { ProjectGroupSections } from "@/features/field-notes/sections/components/ProjectGroupSections";
import { ProjectSectionList } from "@/features/field-notes/sections/components/ProjectSectionList";
import { ProjectSectionSetup } from "@/features/field-notes/sections/components/ProjectSectionSetup";
import { useProjectItemActions } from "@/features/field-notes/sections/hooks/useProjectItemActions";
import { useProjectSchedule } from "@/features/field-notes/schedule/hooks/useProjectSchedule";
import { useProjectCalendarSync } from "@/features/field-notes/calendar-sync/hooks/useProjectCalendarSync";
import { isSectionExpanded } from "@/features/field-notes/sections/lib/expandedSections";
import { parseProjectId } from "@/features/field-notes/lib/parseProjectId";
import { indexProjectSections, projectSectionCategories } from "@/features/field-notes/lib/projectSections";
import { FormAlert } from "@/features/field-notes/components/FormAlert";

export interface ProjectsManagementViewProps {
  /** The signed-in user's e-mail: the per-user stored keys are made from it. */
  account: string;
  canViewReports: boolean;
}

const NO_PROJECTS: Project[] = [];
const NO_BUSINESSES: Business[] = [];

// Kept from one visit of the page to the next while the lists are the same.
const projectGroups = weakMemo(buildProjectGroups);
const projectLabor = weakMemo(indexProjectLabor);
const projectStats = weakMemo(laborStatsFor);
const itemsOfProject = weakMemo((items: readonly ProjectItem[], projectId: number) =>
  items.filter((item) => item.project_id === projectId),
);

const ARCHIVED_BANNER = "Archived Projects is read-only. Restore a project before adding new items.";

/** The owner's and administrator's projects page: workspace overview, opened projects and their life cycle. */
export function ProjectsManagementView({ account, canViewReports }: ProjectsManagementViewProps) {
  const businessQuery = useBusinesses();
  const businessList = businessQuery.data;
  const selection = useProjectSelection(account, businessList);
  const { state, workspace, searchParams, urlProjectId, actions } = selection;
  const data = useProjectsViewData({
    businessList,
    workspace,
    showArchived: state.showArchived,
    activeProjectId: state.activeProjectId,
  });
  useProjectResolution(selection, businessList, data.everyProject);

  const lifecycle = useProjectLifecycle({
    workspace,
    templates: data.templates,
    allWorkspaceProjects: data.allWorkspaceProjects,
    rememberProject: actions.rememberProject,
    openProject: actions.openProject,
    overviewOf: actions.overviewOf,
  });

  const activeProject = data.viewProjects.find((project) => project.id === state.activeProjectId) ?? null;
  const defaultProject = activeProject ?? data.viewProjects[0] ?? null;
  const shownItems = activeProject ? itemsOfProject(data.itemsInView, activeProject.id) : data.itemsInView;
  const groups = useMemo(
    () => projectGroups(shownItems, activeProject ? [activeProject] : data.viewProjects),
    [shownItems, activeProject, data.viewProjects],
  );
  // The lists' figures are counted once per answer; opening a project only compares its titles.
  const laborIndex = projectLabor(data.everyItem, data.allWorkspaceProjects);
  const stats = projectStats(laborIndex, defaultProject);
  const itemActions = useProjectItemActions({
    viewProjects: data.viewProjects,
    everyProject: data.everyProject ?? NO_PROJECTS,
    activeProjectId: state.activeProjectId,
  });
  const schedule = useProjectSchedule();
  const calendar = useProjectCalendarSync(businessList?.businesses ?? NO_BUSINESSES);
  const sectionIndex = useMemo(() => indexProjectSections(data.sections), [data.sections]);
  const taskId = parseProjectId(searchParams.get("taskId"));
  const focusedTask =
    activeProject && urlProjectId === activeProject.id && taskId !== null
      ? shownItems.find((item) => item.id === taskId && item.category === "project_tasks")
      : undefined;
  const categoriesOf = (project: Project) =>
    projectSectionCategories(project.id, project.project_type === "contract", {
      sectionIndex,
      sections: data.sections,
      focusedTaskProjectId: focusedTask?.project_id ?? null,
    });
  const { expandSection, expanded } = itemActions;
  const focusedTaskId = focusedTask?.id ?? null;
  const focusedProjectId = focusedTask?.project_id ?? null;
  useEffect(() => {
    if (focusedProjectId !== null) expandSection(focusedProjectId, "project_tasks");
  }, [focusedProjectId, focusedTaskId, expandSection]);
  const focusedSectionOpen = focusedProjectId !== null && isSectionExpanded(expanded, focusedProjectId, "project_tasks");
  useEffect(() => {
    if (!focusedSectionOpen || focusedTaskId === null) return;
    const row = document.getElementById(`project-task-${focusedTaskId}`);
    row?.focus({ preventScroll: true });
    row?.scrollIntoView?.({ block: "center" });
  }, [focusedSectionOpen, focusedTaskId]);
  const activeContractId = activeProject?.project_type === "contract" ? activeProject.id : null;
  useEffect(() => {
    if (activeContractId !== null) expandSection(activeContractId, "timeline");
  }, [activeContractId, expandSection]);

  const overviewMode = state.activeProjectId === null && state.selectedGroupKey === null;
  const shownGroups = overviewMode
    ? []
    : groups.filter((group) =>
        state.activeProjectId !== null
          ? group.id === state.activeProjectId
          : projectGroupKey(group.id, group.name) === state.selectedGroupKey,
      );

  function initialPanelOf(project: Project): string | null {
    if (urlProjectId !== project.id) return null;
    if (searchParams.get("photos") === "1") return "photos";
    if (canViewReports && searchParams.get("reports") === "1") return "reports";
    return null;
  }

  // Stable for the memoised overview; it reads the newest lists through a ref.
  const openGroupInputs = useRef({ actions, projects: data.allWorkspaceProjects });
  openGroupInputs.current = { actions, projects: data.allWorkspaceProjects };
  const openGroup = useCallback((group: ProjectGroup) => {
    const { actions: current, projects } = openGroupInputs.current;
    current.openGroup(group, group.project ?? projects.find((entry) => entry.id === group.id) ?? null);
  }, []);

  const newProjectDisabled = typeof workspace !== "number" || state.showArchived || lifecycle.newProject.isCreating;

  return (
    <PageFrame
      title="Projects"
      titleAccessory={
        <button type="button" data-header-variant="primary" disabled={newProjectDisabled} onClick={lifecycle.newProject.open}>
          <Plus aria-hidden="true" className="h-4 w-4" />
          New Project
        </button>
      }
      actions={
        overviewMode ? undefined : (
          <button type="button" onClick={actions.allProjects}>
            All Projects
          </button>
        )
      }
    >
      <ProjectsToolbar
        businessList={businessList}
        workspace={workspace}
        projects={data.allWorkspaceProjects}
        activeProjectId={state.activeProjectId}
        onWorkspaceChange={actions.chooseWorkspace}
        onProjectChange={(projectId) => {
          actions.rememberWorkspace();
          const project = projectId === null ? undefined : data.allWorkspaceProjects.find((entry) => entry.id === projectId);
          if (project) actions.openProject(project);
          else actions.showAllProjects();
        }}
      />
      {state.showArchived && (
        <p className="rounded-lg border border-amber-200 bg-amber-50 px-4 py-3 text-sm text-amber-800">{ARCHIVED_BANNER}</p>
      )}
      <FormAlert message={data.loadFailed ? "Projects could not load." : null} />
      {data.firstLoad && !data.loadFailed ? (
        <p className="text-sm text-graphite">Loading Projects</p>
      ) : (
        !data.loadFailed &&
        groups.length === 0 && (
          <p className="text-sm text-graphite">{state.showArchived ? "No archived projects yet" : "No project notes yet"}</p>
        )
      )}
      {overviewMode ? (
        <ProjectOverview groups={groups} businessMap={data.businessMap} onOpen={openGroup} />
      ) : (
        shownGroups.map((group) => (
          <ProjectCard
            key={projectGroupKey(group.id, group.name)}
            group={group}
            business={data.businessMap.get(group.businessId)}
            isSavingName={lifecycle.isUpdating}
            notice={lifecycle.notice}
            onRename={lifecycle.renameProject}
            panels={
              group.project && (
                <ProjectCardPanels
                  project={group.project}
                  items={group.items}
                  business={data.businessMap.get(group.businessId)}
                  isActive={group.project.id === state.activeProjectId}
                  isDefault={group.project.id === defaultProject?.id}
                  archivedMode={state.showArchived}
                  canViewReports={canViewReports}
                  initialPanel={initialPanelOf(group.project)}
                  stats={stats}
                  subcontractors={data.subcontractors}
                  assignedSubcontractors={data.assignedSubcontractors}
                  lifecycle={lifecycle}
                  schedule={schedule}
                  calendar={calendar}
                  jobSite={<JobSitePanel projectId={group.project.id} />}
                  sectionSetup={
                    <ProjectSectionSetup
                      project={group.project}
                      categories={categoriesOf(group.project)}
                      sectionIndex={sectionIndex}
                      items={group.items}
                      onSectionCreated={expandSection}
                    />
                  }
                />
              )
            }
          >
            {group.project && group.project.id === state.activeProjectId && schedule.message?.projectId === group.project.id && (
              <p role="status" className="text-sm text-graphite">
                {schedule.message.text}
              </p>
            )}
            {group.project ? (
              <ProjectSectionList
                project={group.project}
                categories={categoriesOf(group.project)}
                sectionIndex={sectionIndex}
                items={group.items}
                focusedCategory={focusedTask && focusedTask.project_id === group.project.id ? "project_tasks" : null}
                focusedTaskId={focusedTaskId}
                archivedMode={state.showArchived}
                canAdd={typeof workspace === "number"}
                taskAverages={stats.taskAverages}
                actions={itemActions}
                schedule={schedule}
                business={data.businessMap.get(group.businessId)}
              />
            ) : (
              <ProjectGroupSections
                group={group}
                sectionIndex={sectionIndex}
                taskAverages={stats.taskAverages}
                actions={itemActions}
              />
            )}
          </ProjectCard>
        ))
      )}
      {lifecycle.newProject.draft && (
        <NewProjectDialog
          draft={lifecycle.newProject.draft}
          templates={data.templates}
          isSaving={lifecycle.newProject.isCreating}
          error={lifecycle.newProject.error}
          onChange={lifecycle.newProject.change}
          onClose={lifecycle.newProject.close}
          onSubmit={(event) => void lifecycle.newProject.submit(event)}
        />
      )}
      {lifecycle.action.current && (
        <ProjectActionDialog
          action={lifecycle.action.current}
          impact={lifecycle.action.impact}
          isLoadingImpact={lifecycle.action.isLoadingImpact}
          isSaving={lifecycle.action.running !== null}
          error={lifecycle.action.error}
          onClose={lifecycle.action.close}
          onConfirm={() => void lifecycle.action.confirm()}
        />
      )}
    </PageFrame>
  );
}
