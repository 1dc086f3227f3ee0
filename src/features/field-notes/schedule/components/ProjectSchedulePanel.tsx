import { useEffect, useState, type FormEvent } from "react";
import { formInputClass, primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import type { Project, ProjectChanges } from "@/records/projects";
import type { WriteOutcome } from "@/records/resourceWrite";
import { formatProjectDate } from "@/features/field-notes/lib/progressFormats";
import { FormAlert } from "@/features/field-notes/components/FormAlert";

export interface ProjectSchedulePanelProps {
  project: Project;
  /** An update of the project runs (the start date, a rename or a type change). */
  isStartSaving: boolean;
  isGenerating: boolean;
  /** Answers whether the date was saved; a failure's text shows here with the draft kept. */
  onSave: (changes: ProjectChanges) => Promise<WriteOutcome<unknown>>;
  onGenerate: () => void;
}

/** The start date of a service project and the generation of its schedule. */
export function ProjectSchedulePanel({ project, isStartSaving, isGenerating, onSave, onGenerate }: ProjectSchedulePanelProps) {
  const stored = project.start_date ?? "";
  const [draft, setDraft] = useState(stored);
  const [error, setError] = useState<string | null>(null);
  // Only a changed stored date replaces the draft; a refresh with the same date keeps what is typed.
  useEffect(() => setDraft(stored), [stored]);

  function save(event: FormEvent) {
    event.preventDefault();
    setError(null);
    void onSave({ start_date: draft || null }).then((outcome) => setError(outcome.ok ? null : outcome.error));
  }

  return (
    <form onSubmit={save} className="flex flex-col gap-3">
      <div className="flex flex-wrap items-end gap-2">
        <label className="flex flex-col gap-1 text-sm font-medium text-graphite">
          Project Start
          <input type="date" className={formInputClass} value={draft} onChange={(event) => setDraft(event.target.value)} />
        </label>
        <BusyButton
          busy={isStartSaving}

          className={secondaryButtonClass}
          disabled={isStartSaving || (draft || null) === (project.start_date ?? null)}
        >
          Save Start Date
        </BusyButton>
        <button type="button" className={primaryButtonClass} disabled={isGenerating || draft === ""} onClick={onGenerate}>
          Generate Schedule
        </button>
      </div>
      <FormAlert message={error} />
      {project.estimated_finish && (
        <p className="text-sm text-graphite">Projected finish: {formatProjectDate(project.estimated_finish)}</p>
      )}
    </form>
  );
}
