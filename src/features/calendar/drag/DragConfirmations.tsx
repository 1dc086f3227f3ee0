/** The questions a drop can raise, shown as strips under the calendar's toolbar. */
import type { ReactNode } from "react";
import { primaryButtonClass, secondaryButtonClass } from "@/components/form";
import type { CalendarEvent } from "@/records/calendar";
import { formatClockTime, formatShortDate } from "../lib/calendarDates";
import type { EventDropTarget } from "./movedEvent";
import type { TaskScheduleRequest } from "./useTaskSchedule";

function ConfirmationStrip({
  name,
  busy,
  confirmLabel,
  onCancel,
  onConfirm,
  children,
}: {
  name: string;
  busy: boolean;
  confirmLabel: string;
  onCancel: () => void;
  onConfirm: () => void;
  children: ReactNode;
}) {
  return (
    <div
      role="dialog"
      aria-label={name}
      className="flex flex-wrap items-center gap-3 rounded-lg border border-amber-300 bg-amber-50 px-4 py-3 text-sm"
    >
      <p className="min-w-0 flex-1">{children}</p>
      <div className="flex gap-2">
        <button type="button" className={secondaryButtonClass} disabled={busy} onClick={onCancel}>
          Cancel
        </button>
        <button type="button" className={primaryButtonClass} disabled={busy} onClick={onConfirm}>
          {confirmLabel}
        </button>
      </div>
    </div>
  );
}

export function RecurringMoveConfirmation({
  event,
  target,
  isMoving,
  onCancel,
  onConfirm,
}: {
  event: CalendarEvent;
  target: EventDropTarget;
  isMoving: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  const resize = Boolean(target.resize);
  const when = `${formatShortDate(target.date)}${target.startTime ? ` at ${formatClockTime(target.startTime)}` : ""}`;
  return (
    <ConfirmationStrip
      name={resize ? "Resize recurring event" : "Move recurring event"}
      busy={isMoving}
      confirmLabel={resize ? "Resize Series" : "Move Series"}
      onCancel={onCancel}
      onConfirm={onConfirm}
    >
      <strong>This event repeats.</strong>{" "}
      {resize
        ? "Resize the entire series? Each occurrence will use the new duration. Selected occurrence:"
        : "Move the entire series?"}{" "}
      <strong>{event.title}</strong> will {resize ? "end on" : "move to"} {when}.
    </ConfirmationStrip>
  );
}

export function TaskShiftConfirmation({
  pending,
  isSaving,
  onCancel,
  onConfirm,
}: {
  pending: TaskScheduleRequest;
  isSaving: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  const verb = pending.mode === "resize" ? "Resize" : "Move";
  return (
    <ConfirmationStrip
      name={`${verb} project task`}
      busy={isSaving}
      confirmLabel={`${verb} Task`}
      onCancel={onCancel}
      onConfirm={onConfirm}
    >
      <strong>Dependent tasks may shift.</strong> {verb} {pending.task.title} to {formatShortDate(pending.day)} and recalculate
      the project schedule?
    </ConfirmationStrip>
  );
}
