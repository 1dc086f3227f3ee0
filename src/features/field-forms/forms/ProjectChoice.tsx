import { useMemo } from "react";
import { WindowedSelect, type WindowedSelectSection } from "@/components/WindowedSelect";
import { formSelectClass } from "@/components/form";
import type { Project } from "@/records/projects";

interface ProjectChoiceProps {
  /** The select's accessible name; the caption above it always reads "Project". */
  label: string;
  /** The first option, standing for no project. */
  emptyLabel: string;
  value: string;
  projects: readonly Project[];
  onChange: (projectId: string) => void;
}

/**
 * A choice of the business's projects, thousands at a grown business: a windowed
 * select that draws only the options in view, under a caption like the form
 * pages' native selects. A disabled fieldset around it disables its button.
 */
export function ProjectChoice({ label, emptyLabel, value, projects, onChange }: ProjectChoiceProps) {
  const sections = useMemo<WindowedSelectSection[]>(
    () => [
      {
        key: "projects",
        label: null,
        options: [
          { value: "", label: emptyLabel },
          ...projects.map((project) => ({ value: String(project.id), label: project.name })),
        ],
      },
    ],
    [emptyLabel, projects],
  );
  return (
    <div className="space-y-1 text-sm font-medium text-ink">
      <span aria-hidden className="block">
        Project
      </span>
      <WindowedSelect label={label} value={value} sections={sections} buttonClassName={formSelectClass} onChange={onChange} />
    </div>
  );
}
