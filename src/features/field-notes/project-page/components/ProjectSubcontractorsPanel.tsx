import { useMemo, useState } from "react";
import type { Project } from "@/records/projects";
import type { Subcontractor } from "@/records/subcontractors";
import { formSelectClass, secondaryButtonClass, BusyButton } from "@/components/form";
import { WindowedSelect, type WindowedSelectSection } from "@/components/WindowedSelect";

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
  const offered = useMemo(() => {
    const assigned = new Set(assignedSubcontractors.map((entry) => entry.id));
    return availableSubcontractors.filter((entry) => !assigned.has(entry.id));
  }, [availableSubcontractors, assignedSubcontractors]);
  const sections = useMemo<WindowedSelectSection[]>(
    () => [
      {
        key: "subcontractors",
        label: null,
        options: [
          { value: "", label: "Assign subcontractor" },
          ...offered.map((entry) => ({ value: String(entry.id), label: entry.company_name })),
        ],
      },
    ],
    [offered],
  );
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
        {/* A business's register runs to thousands, so the open list draws only the options in view. Its first
            option names it, as the native select did, so it has no caption; the fieldset disables its button. */}
        <fieldset disabled={offered.length === 0 || isSaving} className="w-full max-w-xs min-w-0">
          <WindowedSelect
            label="Assign subcontractor"
            value={chosen}
            sections={sections}
            buttonClassName={formSelectClass}
            onChange={setChosen}
          />
        </fieldset>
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
