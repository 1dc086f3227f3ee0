/**
 * The pointer protocol of project-task bars and cards: the grip moves the
 * task's start, the resize handle its finish (previewed while dragging). A
 * cancelled pointer ends the drag; Escape and leaving the window do not. A task
 * that becomes blocked during the drag ends it at the next pointer move.
 */
import { useCallback, useRef, useState } from "react";
import { flushSync } from "react-dom";
import type { CalendarProjectTask } from "@/records/calendar";
import { dropTargetKey, type TaskResizePreview } from "../lib/calendarLayout";
import type { TaskPointerStart, TaskPressMode } from "../components/CalendarTaskCard";
import { hitTestCalendarTarget } from "./dropTarget";
import { hasMovedEnough } from "./dragThreshold";
import { setDropTarget, type DropTargetStore } from "./dropTargetStore";
import { useDragSession } from "./useDragSession";

export interface TaskDragState {
  task: CalendarProjectTask;
  mode: TaskPressMode;
  startX: number;
  startY: number;
}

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
  const latest = useRef({ isBlocked, onDrop });
  latest.current = { isBlocked, onDrop };

  const session = useDragSession<TaskDragState>({
    pointermove(pointer) {
      const state = session.dragRef.current;
      if (!state) return;
      if (latest.current.isBlocked(state.task)) {
        end();
        return;
      }
      const starting = !session.moved.current;
      if (starting && !hasMovedEnough(state.startX, state.startY, pointer.clientX, pointer.clientY)) return;
      session.moved.current = true;
      const target = hitTestCalendarTarget(pointer.clientX, pointer.clientY);
      // The page draws the drag (preview, dragged task) before the target is highlighted, so the highlighted cell shows its label at once.
      if (state.mode === "resize") {
        const start = state.task.scheduled_start;
        const finish = target && (!start || target.date >= start) ? target.date : null;
        flushSync(() => setResizePreview((shown) => (shown?.task === state.task && shown.finish === finish ? shown : finish ? { task: state.task, finish } : null)));
        setDropTarget(dropTargets, "task", finish);
      } else {
        if (starting) flushSync(() => setDraggedTask(state.task));
        setDropTarget(dropTargets, "task", target ? dropTargetKey({ date: target.date }) : null);
      }
    },
    pointerup(pointer) {
      const state = session.dragRef.current;
      const target = hitTestCalendarTarget(pointer.clientX, pointer.clientY);
      const wasMoved = session.moved.current;
      end();
      if (state && wasMoved && target && !latest.current.isBlocked(state.task)) latest.current.onDrop(state.task, target.date, state.mode);
    },
    pointercancel: () => end(),
  });
  const { begin, clear } = session;

  const end = useCallback(() => {
    clear();
    setDraggedTask(null);
    setResizePreview(null);
    setDropTarget(dropTargets, "task", null);
  }, [clear, dropTargets]);

  const start: TaskPointerStart = useCallback(
    (task, pointer, mode) => {
      if (latest.current.isBlocked(task)) {
        end();
        return;
      }
      begin({ task, mode, startX: pointer.clientX, startY: pointer.clientY });
    },
    [begin, end],
  );

  return { draggedTask, resizePreview, start, end, draggingTaskId: session.drag?.task.id ?? null };
}
