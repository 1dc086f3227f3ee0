import { useState } from "react";
import type { Project } from "@/records/projects";
import type { Subcontractor } from "@/records/subcontractors";
import { formInputClass, secondaryButtonClass, BusyButton } from "@/components/form";

export interface ProjectSubcontractorsPanelProps {
  project: Project;
  availableSubcontractors: readonly Subcontractor[];
  assignedSubcontractors: readonly Subcontractor[];
  isSaving: boolean;
  /** Sends the project's whole new list of subcontractor ids. */
  onAssign: (subcontractorIds: number[]) => void;
}

export function ProjectSubcontractorsPanel({
  project,
  availableSubcontractors,
  assignedSubcontractors,
  isSaving,
  onAssign,
}: ProjectSubcontractorsPanelProps) {
  const [chosen, setChosen] = useState("");
  const assignedIds = assignedSubcontractors.map((entry) => entry.id);
  const offered = availableSubcontractors.filter((entry) => !assignedIds.includes(entry.id));
  return (
    <div className="flex flex-col gap-3">
      <p className="text-sm font-semibold text-ink">Subcontractors</p>
      {assignedSubcontractors.length === 0 ? (
        <p className="text-sm text-graphite">No subcontractors assigned.</p>
      ) : (
        <ul className="flex flex-wrap gap-2">
          {assignedSubcontractors.map((entry) => (
            <li
              key={entry.id}
              className="inline-flex items-center gap-1 rounded-full border border-ink/15 bg-linen px-3 py-1 text-sm text-ink"
            >
              {entry.company_name}
              <button
                type="button"
                aria-label={`Remove ${entry.company_name} from ${project.name}`}
                disabled={isSaving}
                onClick={() => onAssign(assignedIds.filter((id) => id !== entry.id))}
                className="rounded-full px-1 text-graphite hover:text-ink disabled:opacity-50"
              >
                ×
              </button>
            </li>
          ))}
        </ul>
      )}
      <div className="flex flex-wrap gap-2">
        <select
          aria-label="Assign subcontractor"
          className={`${formInputClass} max-w-xs`}
          value={chosen}
          disabled={offered.length === 0 || isSaving}
          onChange={(event) => setChosen(event.target.value)}
        >
          <option value="">Assign subcontractor</option>
          {offered.map((entry) => (
            <option key={entry.id} value={String(entry.id)}>
              {entry.company_name}
            </option>
          ))}
        </select>
        <BusyButton
          busy={isSaving}
          busyLabel="Adding…"
          type="button"
          className={secondaryButtonClass}
          disabled={!chosen || isSaving}
          onClick={() => {
            onAssign([...assignedIds, Number(chosen)]);
            setChosen("");
          }}
        >
          Add
        </BusyButton>
      </div>
    </div>
  );
}
