import type { ReactNode } from "react";
import { BusinessBadge } from "@/components/BusinessBadge";
import type { Business } from "@/records/businesses";
import type { Project } from "@/records/projects";
import type { WriteOutcome } from "@/records/resourceWrite";
import type { ProjectGroup } from "@/features/field-notes/lib/projectGroups";
import { ProjectNameEditor } from "./ProjectNameEditor";
import { FormAlert } from "@/features/field-notes/components/FormAlert";

export interface ProjectCardProps {
  group: ProjectGroup;
  business: Business | undefined;
  isSavingName: boolean;
  notice: string | null;
  onRename: (project: Project, name: string) => Promise<WriteOutcome<unknown>>;
  /** The project's panels; none for a group without a project. */
  panels?: ReactNode;
  /** The project's sections and items. */
  children?: ReactNode;
}

/** One shown project: its business, its name editor, a failure notice and its panels. */
export function ProjectCard({ group, business, isSavingName, notice, onRename, panels, children }: ProjectCardProps) {
  const project = group.project;
  return (
    <article aria-label={group.name} className="flex flex-col gap-4 rounded-xl border border-ink/10 bg-surface p-4 shadow-sm">
      <header className="flex flex-col gap-2">
        <BusinessBadge business={business} />
        <ProjectNameEditor
          key={group.id ?? group.name}
          project={project}
          fallbackName={group.name}
          isSaving={isSavingName}
          onSave={onRename}
        />
      </header>
      <FormAlert message={notice} />
      {panels}
      {children}
    </article>
  );
}
