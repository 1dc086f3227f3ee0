import type { ReactNode } from "react";
import { ProjectPhotos } from "@/features/field-forms/ProjectPhotos";
import { ProjectSubmittedReports } from "@/features/field-forms/ProjectSubmittedReports";
import { resolveBusinessTimeZone } from "@/lib/businessTimezone";
import type { Business } from "@/records/businesses";
import type { Subcontractor } from "@/records/subcontractors";
import type { Project, ProjectItem } from "@/records/projects";
import type { ProjectCalendarSync } from "@/features/field-notes/calendar-sync/hooks/useProjectCalendarSync";
import type { ProjectLifecycle } from "../hooks/useProjectLifecycle";
import type { ProjectSchedule } from "@/features/field-notes/schedule/hooks/useProjectSchedule";
import type { ProjectLaborStats } from "@/features/field-notes/lib/laborStats";
import { ManageProjectPanel } from "./ManageProjectPanel";
import { ProjectContractSummary } from "./ProjectContractSummary";
import { ProjectEstimateSummary } from "./ProjectEstimateSummary";
import { ProjectCalendarSyncPanel } from "@/features/field-notes/calendar-sync/components/ProjectCalendarSyncPanel";
import { ProjectPanels, type ProjectPanel } from "./ProjectPanels";
import { ProjectSchedulePanel } from "@/features/field-notes/schedule/components/ProjectSchedulePanel";
import { ProjectSetupPanel } from "./ProjectSetupPanel";
import { ProjectSubcontractorsPanel } from "./ProjectSubcontractorsPanel";

export interface ProjectCardPanelsProps {
  project: Project;
  items: readonly ProjectItem[];
  business: Business | undefined;
  isActive: boolean;
  /** The project the similar-project figures are shown for. */
  isDefault: boolean;
  archivedMode: boolean;
  canViewReports: boolean;
  initialPanel: string | null;
  stats: ProjectLaborStats;
  subcontractors: readonly Subcontractor[];
  assignedSubcontractors: readonly Subcontractor[];
  lifecycle: ProjectLifecycle;
  schedule: ProjectSchedule;
  calendar: ProjectCalendarSync;
  /** The job-site block of the setup panel. */
  jobSite?: ReactNode;
  /** The "Sections" block of the setup panel. */
  sectionSetup?: ReactNode;
}

/** The panels of one project card, in their fixed order. */
export function ProjectCardPanels(props: ProjectCardPanelsProps) {
  const { project, items, business, isActive, lifecycle, schedule } = props;
  const service = project.project_type === "service";
  const panels: ProjectPanel[] = [
    {
      id: "setup",
      label: "Setup",
      content: (
        <ProjectSetupPanel
          project={project}
          isSaving={lifecycle.isUpdating}
          onTypeChange={(projectType) => lifecycle.changeProjectType(project, projectType)}
          jobSite={props.jobSite}
          sectionSetup={props.sectionSetup}
        />
      ),
    },
    {
      id: "summary",
      label: "Summary",
      content: service ? (
        <ProjectEstimateSummary
          summary={props.stats.projectSummaries.get(project.id)}
          similarStats={props.isDefault ? props.stats.similarProjectStats : null}
          expanded
          collapsible={false}
        />
      ) : (
        <ProjectContractSummary
          items={items.filter((item) => item.category === "timeline")}
          timezone={business?.timezone || "UTC"}
          expanded
          collapsible={false}
        />
      ),
    },
    {
      id: "schedule",
      label: "Schedule",
      content: (
        <div className="flex flex-col gap-4">
          {service && isActive && (
            <ProjectSchedulePanel
              project={project}
              isStartSaving={lifecycle.isUpdating || schedule.isSavingStart}
              isGenerating={schedule.isGenerating}
              onSave={(changes) => schedule.saveStart(project, changes)}
              onGenerate={() => schedule.generate(project)}
            />
          )}
          <ProjectCalendarSyncPanel
            project={project}
            items={items}
            business={business}
            archivedMode={props.archivedMode}
            calendar={props.calendar}
          />
        </div>
      ),
    },
  ];
  if (service && isActive) {
    panels.push({
      id: "subcontractors",
      label: "Subcontractors",
      content: (
        <ProjectSubcontractorsPanel
          project={project}
          availableSubcontractors={props.subcontractors.filter(
            (entry) => entry.business_id === project.business_id && !entry.is_archived,
          )}
          assignedSubcontractors={props.assignedSubcontractors}
          isSaving={lifecycle.isAssigning}
          onAssign={(ids) => lifecycle.assignSubcontractors(project, ids)}
        />
      ),
    });
  }
  panels.push(
    // On the clock of the project's reports: the business's zone.
    {
      id: "photos",
      label: "Photos",
      content: <ProjectPhotos projectId={project.id} timeZone={resolveBusinessTimeZone(business?.timezone)} />,
    },
    {
      id: "manage",
      label: "Manage Project",
      content: (
        <ManageProjectPanel
          project={project}
          archivedMode={props.archivedMode}
          isSavingTemplate={lifecycle.isSavingTemplate}
          runningAction={lifecycle.action.running}
          onSaveAsTemplate={() => lifecycle.saveAsTemplate(project)}
          onAction={(kind) => lifecycle.action.open(kind, project)}
        />
      ),
    },
  );
  return (
    <ProjectPanels
      key={project.id}
      panels={panels}
      initialPanel={props.initialPanel}
      reports={
        props.canViewReports ? (
          <ProjectSubmittedReports projectId={project.id} businessTimeZone={business?.timezone || undefined} />
        ) : undefined
      }
    />
  );
}
