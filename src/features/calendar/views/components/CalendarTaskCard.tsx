/** A project task's workday: a compact bar in the grid, a full card in the day view and the agenda. */
import type { PointerEvent as ReactPointerEvent } from "react";
import { isPrimaryButtonPress } from "@/lib/pointerDrag";
import type { CalendarProjectTask } from "@/records/calendar";
import type { TaskPointerStart, TaskPressMode } from "../../drag/pointerStarts";
import { isTaskScheduleLocked } from "../../lib/taskScheduleLock";
import { taskColorStyle } from "@/features/calendar/lib/calendarColors";
import { statusText } from "@/features/calendar/lib/dailyAgenda";
import { chipIconOf } from "./chipIcons";

export interface CalendarTaskCardProps {
  task: CalendarProjectTask;
  compact?: boolean;
  titleOnly?: boolean;
  showProjectName?: boolean;
  workDate?: string;
  isResizing?: boolean;
  onPointerStart?: TaskPointerStart;
  onOpen: (task: CalendarProjectTask) => void;
  onUnlock?: (task: CalendarProjectTask) => void;
  isUnlocking?: boolean;
  isScheduling?: boolean;
}

export function CalendarTaskCard({
  task,
  compact = false,
  titleOnly = false,
  showProjectName = true,
  workDate,
  isResizing = false,
  onPointerStart,
  onOpen,
  onUnlock,
  isUnlocking = false,
  isScheduling = false,
}: CalendarTaskCardProps) {
  const name = showProjectName ? `${task.project_name}: ${task.title}` : task.title;
  const hours = workDate
    ? task.scheduled_workday_allocations?.find((allocation) => allocation.date === workDate)?.hours
    : undefined;
  const locked = isTaskScheduleLocked(task);
  const busy = isUnlocking || isScheduling;
  const status = statusText(task.task_status);
  const hoursPart = hours !== undefined && hours !== null && Number(hours) !== 0 ? ` · ${hours}h` : "";
  const press = (mode: TaskPressMode) => (pointer: ReactPointerEvent<HTMLElement>) => {
    if (!isPrimaryButtonPress(pointer) || !onPointerStart) return;
    pointer.preventDefault();
    pointer.stopPropagation();
    pointer.currentTarget.setPointerCapture?.(pointer.pointerId);
    onPointerStart(task, pointer, mode);
  };
  const compactHidden = compact ? "max-sm:hidden" : "";
  const grip = chipIconOf("grip");
  const lockIcon = chipIconOf(isUnlocking ? "unlocked" : "locked");
  const resizeIcon = chipIconOf("resize");
  return (
    <div
      className={`flex h-[27px] min-w-0 items-stretch overflow-hidden rounded border text-xs select-none ${
        isResizing ? "outline-2 outline-offset-1 outline-dashed" : ""
      }`}
      style={taskColorStyle(task.display_color)}
      data-schedule-locked={locked ? "true" : undefined}
      title={titleOnly ? `${task.project_name}: ${task.title} · ${status}` : undefined}
      onDragStart={(drag) => drag.preventDefault()}
    >
      {!locked && (
        <button
          type="button"
          aria-label={`Drag project task ${name} to another date`}
          title="Drag to move task"
          disabled={busy}
          className={`flex shrink-0 cursor-grab items-center px-0.5 leading-[25px] ${compact ? "max-sm:flex-1 max-sm:gap-1" : ""} ${grip}`}
          onPointerDown={press("move")}
        >
          {compact && <span className="truncate sm:hidden">{task.title}</span>}
        </button>
      )}
      <button
        type="button"
        aria-label={`Open project task ${name}`}
        disabled={busy}
        className={`min-w-0 flex-1 truncate px-1 text-left leading-[25px] ${compactHidden}`}
        onClick={(click) => {
          click.stopPropagation();
          onOpen(task);
        }}
      >
        {titleOnly ? task.title : `${name} · ${status}${hoursPart}`}
      </button>
      {locked && (
        <button
          type="button"
          aria-label={isUnlocking ? `Unlocking project task ${name}` : `Unlock project task ${name}`}
          title="Unlock task to move or resize it"
          disabled={busy}
          className={`flex shrink-0 items-center gap-1 px-1 leading-[25px] ${lockIcon}`}
          onPointerDown={(pointer) => pointer.stopPropagation()}
          onClick={(click) => {
            click.stopPropagation();
            onUnlock?.(task);
          }}
        >
          {compact && <span className="truncate sm:hidden">{task.title}</span>}
        </button>
      )}
      {!locked && (
        <button
          type="button"
          aria-label={`Resize project task ${name}`}
          title="Drag to change finish date"
          disabled={busy}
          className={`flex shrink-0 cursor-ew-resize items-center px-0.5 leading-[25px] ${compactHidden} ${resizeIcon}`}
          onPointerDown={press("resize")}
        />
      )}
    </div>
  );
}
