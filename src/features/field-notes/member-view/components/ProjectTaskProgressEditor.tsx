import { memo, useEffect, useState, type FormEvent } from "react";
import { formInputClass, formSelectClass, primaryButtonClass } from "@/components/form";
import { hoursInputError } from "@/lib/taskHours";
import { type ProjectItem, type ProjectItemChanges, type TaskStatus } from "@/records/projects";
import { projectItemWrites } from "@/records/projects/projectItemWrites";
import { useResourceWrite } from "@/records/resourceWrite";
import { effectiveTaskStatus } from "@/features/field-notes/sections/lib/projectItemBodies";
import { isProgressChanged, progressChanges, progressDraftsOf, type ProgressDrafts } from "../lib/taskProgress";
import { FormAlert } from "@/features/field-notes/components/FormAlert";

const STATUSES: readonly TaskStatus[] = ["not_started", "in_progress", "waiting", "completed"];

export interface ProjectTaskProgressEditorProps {
  task: ProjectItem;
  /** The project is completed or archived. */
  readOnly: boolean;
  /** Told whether the card holds unsaved drafts, so a long list keeps it drawn. */
  onDirtyChange?: (taskId: number, dirty: boolean) => void;
}

/**
 * A member's task card: status at once, actual hours and notes with a save.
 * Memoised: a refresh that brings the same task renders nothing here.
 */
export const ProjectTaskProgressEditor = memo(function ProjectTaskProgressEditor({
  task,
  readOnly,
  onDirtyChange,
}: ProjectTaskProgressEditorProps) {
  const [drafts, setDrafts] = useState<ProgressDrafts>(() => progressDraftsOf(task));
  const progress = useResourceWrite(projectItemWrites.recordProgress);
  const isSaving = progress.isPending;
  // "Task updated." once the service took a change, or why a save was refused before anything was sent.
  const [status, setStatus] = useState<{ ok: boolean; text: string } | null>(null);
  const stored = progressDraftsOf(task);
  // Only a changed stored value replaces its draft.
  useEffect(() => setDrafts((current) => ({ ...current, actual_hours: stored.actual_hours })), [stored.actual_hours]);
  useEffect(() => setDrafts((current) => ({ ...current, notes: stored.notes })), [stored.notes]);
  const changed = isProgressChanged(task, drafts);
  useEffect(() => onDirtyChange?.(task.id, changed), [onDirtyChange, task.id, changed]);

  async function write(changes: ProjectItemChanges) {
    setStatus(null);
    const outcome = await progress.run({ itemId: task.id, changes });
    if (outcome.ok) setStatus({ ok: true, text: "Task updated." });
  }

  function save(event: FormEvent) {
    event.preventDefault();
    if (readOnly || isSaving || !changed) return;
    const hoursProblem = hoursInputError(drafts.actual_hours, "Actual hours");
    if (hoursProblem) {
      progress.clearError();
      return setStatus({ ok: false, text: hoursProblem });
    }
    void write(progressChanges(task, drafts));
  }

  const disabled = readOnly || isSaving;
  return (
    <div
      id={`project-task-${task.id}`}
      tabIndex={-1}
      className="flex flex-col gap-2 rounded-lg border border-ink/10 bg-surface px-3 py-2"
    >
      <p className="font-medium text-ink">{task.title}</p>
      {(task.scheduled_start || task.scheduled_finish) && (
        <p className="text-xs text-graphite">
          {task.scheduled_start ?? "—"} → {task.scheduled_finish ?? "—"}
        </p>
      )}
      <label className="flex max-w-xs flex-col gap-1 text-sm text-graphite">
        Status
        <select
          aria-label={`Status for ${task.title}`}
          className={formSelectClass}
          disabled={disabled}
          value={effectiveTaskStatus(task)}
          onChange={(event) => void write({ task_status: event.target.value as TaskStatus })}
        >
          {STATUSES.map((value) => (
            <option key={value} value={value}>
              {value.replaceAll("_", " ")}
            </option>
          ))}
        </select>
      </label>
      <form onSubmit={save} className="flex flex-col gap-2">
        <label className="flex max-w-xs flex-col gap-1 text-sm text-graphite">
          Actual hours
          <input
            aria-label={`Actual hours for ${task.title}`}
            type="number"
            min={0}
            step={0.01}
            inputMode="decimal"
            className={formInputClass}
            disabled={disabled}
            value={drafts.actual_hours}
            onChange={(event) => setDrafts((current) => ({ ...current, actual_hours: event.target.value }))}
          />
        </label>
        <label className="flex flex-col gap-1 text-sm text-graphite">
          Task notes
          <textarea
            aria-label={`Task notes for ${task.title}`}
            rows={3}
            maxLength={4000}
            className={formInputClass}
            disabled={disabled}
            value={drafts.notes}
            onChange={(event) => setDrafts((current) => ({ ...current, notes: event.target.value }))}
          />
        </label>
        {readOnly ? (
          <p className="text-sm text-graphite">This project is complete. Task details are read-only.</p>
        ) : (
          <div>
            <button
              type="submit"
              aria-label={`Save task ${task.title}`}
              className={primaryButtonClass}
              disabled={isSaving || !changed}
            >
              {isSaving ? "Saving…" : "Save changes"}
            </button>
          </div>
        )}
      </form>
      {status?.ok && (
        <p role="status" className="text-sm text-graphite">
          {status.text}
        </p>
      )}
      <FormAlert message={status && !status.ok ? status.text : progress.error} />
    </div>
  );
});

// Named for the developer tools (and the member view's render-count benchmark) in a minified build.
ProjectTaskProgressEditor.displayName = "ProjectTaskProgressEditor";
