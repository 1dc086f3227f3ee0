import { useMemo } from "react";
import { WindowedSelect, type WindowedSelectSection } from "@/components/WindowedSelect";
import type { Business, BusinessList } from "@/records/businesses";
import type { Project, WorkspaceScope } from "@/records/projects";

export interface ProjectsToolbarProps {
  businessList: BusinessList | undefined;
  workspace: WorkspaceScope;
  /** Every workspace's projects in the current archive state. */
  projects: readonly Project[];
  activeProjectId: number | null;
  onWorkspaceChange: (workspace: WorkspaceScope) => void;
  onProjectChange: (projectId: number | null) => void;
}

const ALL_PROJECTS: WindowedSelectSection = { key: "all", label: null, options: [{ value: "", label: "All projects" }] };

/** "All projects", then each business's projects under its name, in the businesses' order; a business without any has no group. */
function projectSections(businesses: readonly Business[], projects: readonly Project[]): WindowedSelectSection[] {
  const byBusiness = new Map<number, { value: string; label: string }[]>();
  for (const project of projects) {
    const own = byBusiness.get(project.business_id) ?? [];
    own.push({ value: String(project.id), label: project.name });
    byBusiness.set(project.business_id, own);
  }
  return [
    ALL_PROJECTS,
    ...businesses.map((business) => ({
      key: String(business.id),
      label: business.name,
      options: byBusiness.get(business.id) ?? [],
    })),
  ];
}

/** The workspace and project selectors; projects are grouped by business. The project list grows with the business, so
 * its choices are drawn a window at a time. */
export function ProjectsToolbar({
  businessList,
  workspace,
  projects,
  activeProjectId,
  onWorkspaceChange,
  onProjectChange,
}: ProjectsToolbarProps) {
  const businesses = businessList?.businesses;
  const sections = useMemo(() => projectSections(businesses ?? [], projects), [businesses, projects]);
  return (
    <div data-page-toolbar="" className="grid grid-cols-1 gap-3 sm:grid-cols-2">
      <label className="flex min-w-0 flex-col gap-1 text-sm font-medium text-graphite">
        Workspace
        <select
          aria-label="Workspace"
          value={String(workspace)}
          onChange={(event) => onWorkspaceChange(event.target.value === "all" ? "all" : Number(event.target.value))}
        >
          <option value="all">All</option>
          {businesses?.map((business) => (
            <option key={business.id} value={String(business.id)}>
              {business.name}
            </option>
          ))}
        </select>
      </label>
      <div className="flex min-w-0 flex-col gap-1 text-sm font-medium text-graphite">
        <span aria-hidden>Project</span>
        <WindowedSelect
          label="Project selector"
          value={activeProjectId === null ? "" : String(activeProjectId)}
          sections={sections}
          onChange={(value) => onProjectChange(value ? Number(value) : null)}
        />
      </div>
    </div>
  );
}
