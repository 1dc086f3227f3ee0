import type { ReactNode } from "react";
import type { Project, ProjectType } from "@/records/projects";
import { formInputClass } from "@/components/form";

export interface ProjectSetupPanelProps {
  project: Project;
  isSaving: boolean;
  onTypeChange: (projectType: ProjectType) => void;
  jobSite?: ReactNode;
  sectionSetup?: ReactNode;
}

/** Description and notes, the project type, the job site and the section customisation. */
export function ProjectSetupPanel({ project, isSaving, onTypeChange, jobSite, sectionSetup }: ProjectSetupPanelProps) {
  const text = [project.description, project.notes].filter((part): part is string => Boolean(part)).join("\n\n");
  return (
    <div className="flex flex-col gap-4">
      {text && <p className="text-sm whitespace-pre-line text-ink">{text}</p>}
      <label className="flex max-w-xs flex-col gap-1 text-sm font-medium text-graphite">
        Type
        <select
          aria-label="Project type"
          className={formInputClass}
          value={project.project_type}
          disabled={isSaving}
          onChange={(event) => onTypeChange(event.target.value === "contract" ? "contract" : "service")}
        >
          <option value="service">Service</option>
          <option value="contract">Contract</option>
        </select>
      </label>
      {jobSite}
      {sectionSetup}
    </div>
  );
}
