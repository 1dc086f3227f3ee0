import { useState } from "react";
import { Pencil, Save, Trash2, X } from "lucide-react";
import { ErrorNotice, BusyButton, BusySpinner } from "@/components/form";
import { readHours } from "@/lib/taskHours";
import type { ProjectTemplateTask, TemplateTaskFields } from "@/records/projectTemplates";
import { taskFieldsBody, type TaskDraft } from "../lib/templateBodies";
import { formatTemplateHours, hasEstimate } from "../lib/templateView";
import { TaskFieldInputs } from "./TaskFieldInputs";

export interface TemplateTaskRowProps {
  task: ProjectTemplateTask;
  selectionMode: boolean;
  isSelected: boolean;
  isEditing: boolean;
  isSaving: boolean;
  onSelect: (selected: boolean) => void;
  onEdit: () => void;
  onCancelEdit: () => void;
  onSave: (body: TemplateTaskFields) => void;
  onDelete: () => void;
  isReadOnly: boolean;
  /** Why the row's last save or deletion failed. */
  error?: string | null;
}

const iconButton =
  "inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg border border-ink/15 text-graphite transition hover:bg-linen disabled:opacity-50";

function draftOf(task: ProjectTemplateTask): TaskDraft {
  const hours = readHours(task.estimated_hours);
  return {
    title: task.title,
    notes: task.notes ?? "",
    hours: hours === null ? "" : String(hours),
    defaultChecked: task.default_checked,
  };
}

/** One template task: its facts, or (one row at a time) a form that edits them. */
export function TemplateTaskRow(props: TemplateTaskRowProps) {
  const { task, isEditing, error } = props;
  return (
    <li data-template-task-id={task.id} className="rounded-lg border border-ink/10 bg-surface p-3">
      {isEditing ? <TaskEditForm {...props} /> : <TaskFacts {...props} />}
      {error && (
        <div className="mt-2">
          <ErrorNotice>{error}</ErrorNotice>
        </div>
      )}
    </li>
  );
}

function TaskFacts({ task, selectionMode, isSelected, onSelect, onEdit, onDelete, isReadOnly }: TemplateTaskRowProps) {
  const facts = [
    hasEstimate(task) ? `Est: ${formatTemplateHours(task.estimated_hours)}` : null,
    task.default_checked ? "Default checked" : null,
    task.notes?.trim() ? task.notes : null,
  ].filter((fact): fact is string => fact !== null);
  return (
    <div className="flex items-start gap-3">
      {selectionMode && (
        <input
          type="checkbox"
          aria-label={`Select ${task.title}`}
          checked={isSelected}
          onChange={(event) => onSelect(event.target.checked)}
          className="mt-1 h-4 w-4"
        />
      )}
      <div className="min-w-0 flex-1">
        <p className="font-semibold break-words text-ink">{task.title}</p>
        {facts.length > 0 && <p className="mt-1 text-sm break-words text-graphite">{facts.join(" · ")}</p>}
      </div>
      {!isReadOnly && (
        <div className="flex gap-2">
          <button type="button" aria-label={`Edit ${task.title}`} title="Edit" onClick={onEdit} className={iconButton}>
            <Pencil aria-hidden="true" className="h-4 w-4" />
          </button>
          <button type="button" aria-label={`Delete ${task.title}`} title="Delete" onClick={onDelete} className={iconButton}>
            <Trash2 aria-hidden="true" className="h-4 w-4" />
          </button>
        </div>
      )}
    </div>
  );
}

function TaskEditForm({ task, isSaving, onSave, onCancelEdit }: TemplateTaskRowProps) {
  // Starts from the stored task; kept while a save fails, so nothing typed is lost.
  const [draft, setDraft] = useState(() => draftOf(task));
  const change = (fields: Partial<TaskDraft>) => setDraft((current) => ({ ...current, ...fields }));
  return (
    <form
      aria-label={`Edit ${task.title}`}
      className="grid gap-2 md:grid-cols-[minmax(0,2fr)_minmax(0,2fr)_7rem_auto_auto_auto] md:items-center"
      onSubmit={(event) => {
        event.preventDefault();
        if (!isSaving) onSave(taskFieldsBody(draft));
      }}
    >
      <TaskFieldInputs draft={draft} onChange={change} titleLabel="Title" />
      <BusyButton
        busy={isSaving}
        busyLabel={<BusySpinner />}
        aria-label="Save task"
        title="Save"
        disabled={isSaving}
        className={iconButton}
      >
        <Save aria-hidden="true" className="h-4 w-4" />
      </BusyButton>
      <button type="button" aria-label="Cancel editing" title="Cancel" onClick={onCancelEdit} className={iconButton}>
        <X aria-hidden="true" className="h-4 w-4" />
      </button>
    </form>
  );
}
