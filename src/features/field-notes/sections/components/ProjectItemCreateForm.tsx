import type { FormEvent } from "react";
import { formInputClass, primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import type { ProjectItemDraft } from "../lib/projectItemBodies";
import { FormAlert } from "@/features/field-notes/components/FormAlert";

export interface ProjectItemCreateFormProps {
  category: string;
  draft: ProjectItemDraft;
  isSaving: boolean;
  error: string | null;
  onChange: (draft: ProjectItemDraft) => void;
  onCancel: () => void;
  onSubmit: (event: FormEvent) => void;
}

/** The inline form that adds an item to a section; it stays open for the next item. */
export function ProjectItemCreateForm({
  category,
  draft,
  isSaving,
  error,
  onChange,
  onCancel,
  onSubmit,
}: ProjectItemCreateFormProps) {
  const isTimeline = category === "timeline";
  const isTask = category === "project_tasks";
  const change = (patch: Partial<ProjectItemDraft>) => onChange({ ...draft, ...patch });
  const blocked = isSaving || isBlankText(draft.title) || (isTimeline && !draft.item_date);
  return (
    <form onSubmit={onSubmit} className="flex flex-col gap-2 rounded-lg border border-ink/10 p-3">
      <input
        autoFocus
        required
        maxLength={255}
        placeholder={isTimeline ? "Timeline item title" : "Title"}
        aria-label={isTimeline ? "Timeline item title" : "Project item title"}
        className={formInputClass}
        value={draft.title}
        onChange={(event) => change({ title: event.target.value })}
      />
      <textarea
        placeholder="Optional notes"
        aria-label="Optional project item notes"
        maxLength={4000}
        className={formInputClass}
        value={draft.notes}
        onChange={(event) => change({ notes: event.target.value })}
      />
      {isTimeline && (
        <div className="flex flex-wrap gap-2">
          <input
            type="date"
            required
            aria-label="Timeline date"
            className={formInputClass}
            value={draft.item_date}
            onChange={(event) => change({ item_date: event.target.value })}
          />
          <input
            type="time"
            aria-label="Optional timeline time"
            className={formInputClass}
            value={draft.item_time}
            onChange={(event) => change({ item_time: event.target.value })}
          />
        </div>
      )}
      {isTask && (
        <div className="flex flex-wrap gap-2">
          {(["estimated_hours", "actual_hours"] as const).map((field) => {
            const label = field === "estimated_hours" ? "Estimated Hours" : "Actual Hours";
            return (
              <input
                key={field}
                type="number"
                min={0}
                step={0.25}
                placeholder={label}
                aria-label={label}
                className={formInputClass}
                value={draft[field]}
                onChange={(event) => change({ [field]: event.target.value })}
              />
            );
          })}
        </div>
      )}
      <div className="flex gap-2">
        <BusyButton busy={isSaving} busyLabel="Adding…" className={primaryButtonClass} disabled={blocked}>
          Add
        </BusyButton>
        <button type="button" className={secondaryButtonClass} onClick={onCancel}>
          Cancel
        </button>
      </div>
      <FormAlert message={error} />
    </form>
  );
}
