/**
 * The pointer protocol of project-task bars and cards: the grip moves the
 * task's start, the resize handle its finish (previewed while dragging). A
 * cancelled pointer or the handle losing its capture ends the drag; Escape and
 * leaving the window do not. A task that becomes blocked during the drag ends
 * it at the next pointer move.
 */
import { useCallback, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { usePointerDrag } from "@/lib/usePointerDrag";
import type { CalendarProjectTask } from "@/records/calendar";
import { dropTargetKey, type TaskResizePreview } from "../lib/calendarLayout";
import type { TaskPointerStart, TaskPressMode } from "./pointerStarts";
import { hitTestCalendarTarget } from "./dropTarget";
import { DRAG_THRESHOLD_PX, heldCapture } from "./dragThreshold";
import { setDropTarget, type DropTargetStore } from "./dropTargetStore";

export interface TaskDragOptions {
  isBlocked(task: CalendarProjectTask): boolean;
  /** Where the date under the pointer is kept while the drag moves. */
  dropTargets: DropTargetStore;
  /** A moved drag was released over a date. */
  onDrop(task: CalendarProjectTask, day: string, mode: TaskPressMode): void;
}

export function useTaskDrag({ isBlocked, dropTargets, onDrop }: TaskDragOptions) {
  const [draggedTask, setDraggedTask] = useState<CalendarProjectTask | null>(null);
  const [resizePreview, setResizePreview] = useState<TaskResizePreview | null>(null);
  // The task whose press is held, moved or not.
  const [pressedTaskId, setPressedTaskId] = useState<number | null>(null);
  const latest = useRef({ isBlocked, onDrop });
  latest.current = { isBlocked, onDrop };
  const pointerDrag = usePointerDrag();
  const end = pointerDrag.cancel;

  const start: TaskPointerStart = useCallback(
    (task, pointer, mode) => {
      if (latest.current.isBlocked(task)) {
        pointerDrag.cancel();
        return;
      }
      const drag = pointerDrag.start(pointer, {
        threshold: DRAG_THRESHOLD_PX,
        capture: heldCapture(pointer),
        cancelOnEscape: false,
        onStart() {
          if (latest.current.isBlocked(task)) pointerDrag.cancel();
          // The page draws the dragged task before the target is highlighted, so the highlighted cell shows its label at once.
          else if (mode === "move") flushSync(() => setDraggedTask(task));
        },
        onMove(point) {
          if (latest.current.isBlocked(task)) {
            pointerDrag.cancel();
            return;
          }
          const target = hitTestCalendarTarget(point.clientX, point.clientY);
          if (mode === "resize") {
            const start = task.scheduled_start;
            const finish = target && (!start || target.date >= start) ? target.date : null;
            flushSync(() =>
              setResizePreview((shown) =>
                shown?.task === task && shown.finish === finish ? shown : finish ? { task, finish } : null,
              ),
            );
            setDropTarget(dropTargets, "task", finish);
          } else {
            setDropTarget(dropTargets, "task", target ? dropTargetKey({ date: target.date }) : null);
          }
        },
        onDrop(point) {
          const target = hitTestCalendarTarget(point.clientX, point.clientY);
          if (target && !latest.current.isBlocked(task)) latest.current.onDrop(task, target.date, mode);
        },
        onEnd() {
          setPressedTaskId(null);
          setDraggedTask(null);
          setResizePreview(null);
          setDropTarget(dropTargets, "task", null);
        },
      });
      if (drag) setPressedTaskId(task.id);
    },
    [dropTargets, pointerDrag],
  );

  return { draggedTask, resizePreview, start, end, draggingTaskId: pressedTaskId };
}
