import { useEffect, useRef, useState, type FormEvent } from "react";
import { Check, GripVertical, Lock, LockOpen, Pencil, Trash2, ArrowUp, ArrowDown } from "lucide-react";
import { secondaryButtonClass } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { formatHours, normalizeTaskTitle, readHours } from "@/lib/taskHours";
import type { ProjectItem, ProjectItemChanges } from "@/records/projects";
import type { Business } from "@/records/businesses";
import type { WriteOutcome } from "@/records/resourceWrite";
import {
  itemCalendarChip,
  layoutOf,
  type ItemCalendarChip,
} from "@/features/field-notes/calendar-sync/lib/projectCalendarEvents";
import { editDraftsOf, editItemBody, effectiveTaskStatus, taskHoursError, type ItemEditDrafts } from "../lib/projectItemBodies";
import { formatProjectDate } from "@/features/field-notes/lib/progressFormats";
import type { ReorderHandles } from "./ReorderableProjectList";
import { FormAlert } from "@/features/field-notes/components/FormAlert";
import { ProjectItemEditForm } from "./ProjectItemEditForm";

export interface ProjectItemRowProps {
  item: ProjectItem;
  onToggleComplete: () => void;
  /** Answers whether the change was saved; a failure's text shows with the row. */
  onSave: (changes: ProjectItemChanges) => Promise<WriteOutcome<unknown>>;
  onDelete: () => void;
  /** Historical average estimate by normalised task title. */
  taskAverages: ReadonlyMap<string, number>;
  projectTasks: readonly ProjectItem[];
  isSaving: boolean;
  /** The last failure of a completion of this item, if any. */
  error?: string | null;
  /** Unlocks a task pinned by manual dates; `isUnlocking` while that runs. */
  onUnlock?: () => void;
  isUnlocking?: boolean;
  /** The move handles; absent where the list cannot be ordered (items without a project). */
  reorder?: ReorderHandles;
  /** The item's calendar copy: written as it is, pending or failed; null without an event. */
  calendarChip?: ItemCalendarChip | null;
}

const hoursText = (value: unknown) => {
  const hours = readHours(value);
  return hours === null ? "-" : formatHours(hours);
};

/** One project item: its facts and actions, or its edit form. */
export function ProjectItemRow({
  item,
  onToggleComplete,
  onUnlock,
  isUnlocking = false,
  onSave,
  onDelete,
  taskAverages,
  projectTasks,
  isSaving,
  error,
  reorder,
  calendarChip = null,
}: ProjectItemRowProps) {
  const [editing, setEditing] = useState(false);
  const [drafts, setDrafts] = useState<ItemEditDrafts>(() => editDraftsOf(item));
  const [saveError, setSaveError] = useState<string | null>(null);
  const isTask = item.category === "project_tasks";
  const isTimeline = item.category === "timeline";
  const storedKey = JSON.stringify([
    item.title,
    item.notes,
    item.estimated_hours,
    item.actual_hours,
    item.task_status,
    item.is_completed,
    item.predecessor_id,
    item.manual_start,
    item.manual_finish,
    item.item_date,
    item.item_time,
  ]);
  // An open form stays rendered in a long list, also when scrolled away.
  const keepRendered = useRef(reorder?.keepRendered);
  keepRendered.current = reorder?.keepRendered;
  useEffect(() => keepRendered.current?.(editing), [editing]);
  // Drafts follow the stored item; leaving edit mode keeps what was typed.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- storedKey holds the stored fields: a refetched copy is no change
  useEffect(() => setDrafts(editDraftsOf(item)), [storedKey]);

  function submit(event: FormEvent) {
    event.preventDefault();
    if (isBlankText(drafts.title)) return;
    // Hours a task cannot hold keep the form open with the reason; nothing is sent.
    const hoursProblem = isTask ? taskHoursError(drafts) : null;
    if (hoursProblem) return setSaveError(hoursProblem);
    setEditing(false);
    setSaveError(null);
    void onSave(editItemBody(item, drafts)).then((outcome) => {
      if (outcome.ok) return;
      // A failed save brings the form back with what was typed.
      setSaveError(outcome.error);
      setEditing(true);
    });
  }

  const change = (patch: Partial<ItemEditDrafts>) => setDrafts((current) => ({ ...current, ...patch }));
  const average = isTask ? taskAverages.get(normalizeTaskTitle(drafts.title)) : undefined;
  const shownError = saveError ?? error ?? null;

  return (
    <div
      id={isTask ? `project-task-${item.id}` : undefined}
      tabIndex={isTask ? -1 : undefined}
      data-item-id={item.id}
      className={`flex flex-col gap-2 rounded-lg border border-ink/10 bg-surface px-3 py-2 ${reorder?.isDragging ? "opacity-60 shadow-md" : ""}`}
    >
      {editing ? (
        <ProjectItemEditForm
          item={item}
          drafts={drafts}
          onChange={change}
          projectTasks={projectTasks}
          average={average}
          isSaving={isSaving}
          onSubmit={submit}
          onCancel={() => setEditing(false)}
        />
      ) : (
        <div className="flex flex-wrap items-start gap-2">
          {reorder && (
            <button
              type="button"
              aria-label={`Drag to reorder ${item.title}`}
              title="Drag to reorder"
              aria-pressed={reorder.isDragging}
              className="cursor-grab p-1 text-graphite"
              {...reorder.dragHandleProps}
            >
              <GripVertical aria-hidden="true" className="h-4 w-4" />
            </button>
          )}
          <button
            type="button"
            aria-label={item.is_completed ? "Mark incomplete" : "Mark complete"}
            onClick={onToggleComplete}
            className="flex h-5 w-5 items-center justify-center rounded border border-ink/30"
          >
            {item.is_completed && <Check aria-hidden="true" className="h-4 w-4" />}
          </button>
          <div className="flex min-w-0 flex-1 flex-col gap-1">
            <span className={item.is_completed ? "text-graphite line-through" : "text-ink"}>{item.title}</span>
            <div className="flex flex-wrap gap-2 text-xs text-graphite">
              {isTask && (
                <>
                  <span>Est: {hoursText(item.estimated_hours)}</span>
                  <span>Actual: {hoursText(item.actual_hours)}</span>
                  {item.scheduled_start && (
                    <span className="flex items-center gap-1 rounded bg-ink/5 px-2">
                      {item.is_manually_constrained && (
                        <button
                          type="button"
                          title="Unlock task for the next schedule regeneration"
                          aria-label={`${isUnlocking ? "Unlocking" : "Unlock"} project task ${item.title}`}
                          disabled={isUnlocking}
                          onClick={onUnlock}
                          className={isUnlocking ? "cursor-wait" : ""}
                        >
                          {isUnlocking ? (
                            <LockOpen aria-hidden="true" className="h-3 w-3" />
                          ) : (
                            <Lock aria-hidden="true" className="h-3 w-3" />
                          )}
                        </button>
                      )}
                      {formatProjectDate(item.scheduled_start)}
                      {item.scheduled_finish && item.scheduled_finish !== item.scheduled_start
                        ? ` – ${formatProjectDate(item.scheduled_finish)}`
                        : ""}
                    </span>
                  )}
                  <span className="rounded bg-ink/5 px-2">{statusLabel(effectiveTaskStatus(item))}</span>
                </>
              )}
              {isTimeline && (
                <span className="rounded bg-ink/5 px-2">
                  {item.item_date ? formatProjectDate(item.item_date) : "Date required"}
                  {item.item_time ? ` at ${item.item_time.slice(0, 5)}` : ""}
                </span>
              )}
              {calendarChip && (
                <span
                  className={`rounded px-2 ${calendarChip === "Calendar sync failed" ? "bg-red-50 text-red-700" : "bg-ink/5"}`}
                  title={item.calendar_sync_error ?? undefined}
                >
                  {calendarChip}
                </span>
              )}
            </div>
            {item.notes && <p className="text-sm whitespace-pre-line text-graphite">{item.notes}</p>}
          </div>
          <div className="flex items-center gap-1">
            <button
              type="button"
              aria-label={isTask ? "Edit project item hours" : "Edit project item"}
              className={secondaryButtonClass}
              onClick={() => setEditing(true)}
            >
              <Pencil aria-hidden="true" className="h-4 w-4" />
              {isTask && "Edit Hours"}
            </button>
            {reorder && (
              <>
                <button
                  type="button"
                  aria-label={`Move ${item.title} up`}
                  disabled={!reorder.canMoveUp}
                  onClick={() => reorder.onMove(-1)}
                  className="p-1"
                >
                  <ArrowUp aria-hidden="true" className="h-4 w-4" />
                </button>
                <button
                  type="button"
                  aria-label={`Move ${item.title} down`}
                  disabled={!reorder.canMoveDown}
                  onClick={() => reorder.onMove(1)}
                  className="p-1"
                >
                  <ArrowDown aria-hidden="true" className="h-4 w-4" />
                </button>
              </>
            )}
            <button type="button" aria-label="Delete project item" onClick={onDelete} className="p-1 text-red-700">
              <Trash2 aria-hidden="true" className="h-4 w-4" />
            </button>
          </div>
        </div>
      )}
      <FormAlert message={shownError} />
    </div>
  );
}

/** "in_progress" → "In Progress". */
function statusLabel(status: string): string {
  return status
    .split("_")
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(" ");
}

/** The row of an item wired to the page's item actions. */
export function actionItemRow(
  item: ProjectItem,
  actions: Pick<ProjectItemRowActions, "toggleCompletion" | "saveItem" | "deleteItem" | "isUpdating" | "completionErrors">,
  context: {
    taskAverages: ReadonlyMap<string, number>;
    projectTasks: readonly ProjectItem[];
    reorder?: ReorderHandles;
    schedule?: { unlock: (task: ProjectItem) => Promise<void>; unlocking: ReadonlySet<number> };
    business?: Business;
  },
) {
  const schedule = context.schedule;
  return (
    <ProjectItemRow
      key={item.id}
      item={item}
      onToggleComplete={() => void actions.toggleCompletion(item)}
      onUnlock={schedule ? () => void schedule.unlock(item) : undefined}
      isUnlocking={schedule?.unlocking.has(item.id)}
      onSave={(changes) => actions.saveItem(item, changes)}
      onDelete={() => void actions.deleteItem(item)}
      taskAverages={context.taskAverages}
      projectTasks={context.projectTasks}
      isSaving={actions.isUpdating}
      error={actions.completionErrors.get(item.id)}
      reorder={context.reorder}
      calendarChip={context.business ? itemCalendarChip(item, layoutOf(context.business)) : null}
    />
  );
}

interface ProjectItemRowActions {
  toggleCompletion: (item: ProjectItem) => Promise<void>;
  saveItem: (item: ProjectItem, changes: ProjectItemChanges) => Promise<WriteOutcome<unknown>>;
  deleteItem: (item: ProjectItem) => Promise<void>;
  isUpdating: boolean;
  completionErrors: ReadonlyMap<number, string>;
}
