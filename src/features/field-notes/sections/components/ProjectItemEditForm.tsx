import type { FormEvent } from "react";
import { formInputClass, formSelectClass, primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { formatHours } from "@/lib/taskHours";
import type { ProjectItem, TaskStatus } from "@/records/projects";
import type { ItemEditDrafts } from "../lib/projectItemBodies";
import { PredecessorSelect } from "./PredecessorSelect";

export const TASK_STATUS_LABELS: Record<TaskStatus, string> = {
  not_started: "Not Started",
  in_progress: "In Progress",
  waiting: "Waiting",
  completed: "Completed",
};

interface ProjectItemEditFormProps {
  item: ProjectItem;
  drafts: ItemEditDrafts;
  onChange: (patch: Partial<ItemEditDrafts>) => void;
  projectTasks: readonly ProjectItem[];
  /** The historical average estimate of a task of this title, if known. */
  average: number | undefined;
  isSaving: boolean;
  onSubmit: (event: FormEvent) => void;
  onCancel: () => void;
}

/** A project item's edit form: title and notes, hours, and the task's or timeline item's own fields. */
export function ProjectItemEditForm({
  item,
  drafts,
  onChange,
  projectTasks,
  average,
  isSaving,
  onSubmit,
  onCancel,
}: ProjectItemEditFormProps) {
  const isTask = item.category === "project_tasks";
  const isTimeline = item.category === "timeline";
  return (
    <form onSubmit={onSubmit} className="flex flex-col gap-2">
      <input
        aria-label="Project item title"
        autoFocus
        required
        maxLength={255}
        className={formInputClass}
        value={drafts.title}
        onChange={(event) => onChange({ title: event.target.value })}
      />
      <textarea
        aria-label="Notes"
        placeholder="Notes"
        maxLength={4000}
        className={formInputClass}
        value={drafts.notes}
        onChange={(event) => onChange({ notes: event.target.value })}
      />
      <div className="flex flex-wrap gap-2">
        <input
          aria-label="Estimated Hours"
          placeholder="Estimated Hours"
          type="number"
          min={0}
          step={0.25}
          disabled={!isTask}
          className={formInputClass}
          value={drafts.estimated_hours}
          onChange={(event) => onChange({ estimated_hours: event.target.value })}
        />
        <input
          aria-label="Actual Hours"
          placeholder="Actual Hours"
          type="number"
          min={0}
          step={0.25}
          disabled={!isTask}
          className={formInputClass}
          value={drafts.actual_hours}
          onChange={(event) => onChange({ actual_hours: event.target.value })}
        />
      </div>
      {isTask && (
        <div className="flex flex-wrap gap-2">
          <select
            aria-label="Status"
            className={formSelectClass}
            value={drafts.task_status}
            onChange={(event) => onChange({ task_status: event.target.value as TaskStatus })}
          >
            {Object.entries(TASK_STATUS_LABELS).map(([value, label]) => (
              <option key={value} value={value}>
                {label}
              </option>
            ))}
          </select>
          <PredecessorSelect
            taskId={item.id}
            projectTasks={projectTasks}
            value={drafts.predecessor_id}
            onChange={(predecessor) => onChange({ predecessor_id: predecessor })}
          />
          <label className="flex items-center gap-1 text-sm text-graphite">
            Manual start
            <input
              type="date"
              className={formInputClass}
              value={drafts.manual_start}
              onChange={(event) => onChange({ manual_start: event.target.value })}
            />
          </label>
          <label className="flex items-center gap-1 text-sm text-graphite">
            Manual finish
            <input
              type="date"
              className={formInputClass}
              value={drafts.manual_finish}
              onChange={(event) => onChange({ manual_finish: event.target.value })}
            />
          </label>
          {average !== undefined && <p className="text-sm text-graphite">Historical average: {formatHours(average)}</p>}
        </div>
      )}
      {isTimeline && (
        <div className="flex flex-wrap gap-2">
          <input
            aria-label="Timeline date"
            type="date"
            required
            className={formInputClass}
            value={drafts.item_date}
            onChange={(event) => onChange({ item_date: event.target.value })}
          />
          <input
            aria-label="Optional timeline time"
            type="time"
            className={formInputClass}
            value={drafts.item_time}
            onChange={(event) => onChange({ item_time: event.target.value })}
          />
        </div>
      )}
      <div className="flex gap-2">
        <BusyButton
          busy={isSaving}

          aria-label="Save project item"
          className={primaryButtonClass}
          disabled={isBlankText(drafts.title) || isSaving}
        >
          Save
        </BusyButton>
        <button type="button" aria-label="Cancel project item edit" className={secondaryButtonClass} onClick={onCancel}>
          Cancel
        </button>
      </div>
    </form>
  );
}
