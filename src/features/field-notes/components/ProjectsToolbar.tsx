import type { BusinessList } from "@/records/businesses";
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

/** The workspace and project selectors; projects are grouped by business. */
export function ProjectsToolbar({
  businessList,
  workspace,
  projects,
  activeProjectId,
  onWorkspaceChange,
  onProjectChange,
}: ProjectsToolbarProps) {
  const businesses = businessList?.businesses ?? [];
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
          {businesses.map((business) => (
            <option key={business.id} value={String(business.id)}>
              {business.name}
            </option>
          ))}
        </select>
      </label>
      <label className="flex min-w-0 flex-col gap-1 text-sm font-medium text-graphite">
        Project
        <select
          aria-label="Project selector"
          value={activeProjectId === null ? "" : String(activeProjectId)}
          onChange={(event) => onProjectChange(event.target.value ? Number(event.target.value) : null)}
        >
          <option value="">All projects</option>
          {businesses.map((business) => {
            const own = projects.filter((project) => project.business_id === business.id);
            if (own.length === 0) return null;
            return (
              <optgroup key={business.id} label={business.name}>
                {own.map((project) => (
                  <option key={project.id} value={String(project.id)}>
                    {project.name}
                  </option>
                ))}
              </optgroup>
            );
          })}
        </select>
      </label>
    </div>
  );
}
