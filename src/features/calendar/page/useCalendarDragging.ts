/**
 * The page's dragging: events and series moved or resized (with their locks),
 * project tasks moved or resized (with the dependants question and unlocking),
 * the drop-target store the day cells read, and the markers that keep the click
 * after a drop's release from opening what was dropped.
 */
import { useEffect, useRef, useState } from "react";
import { calendarEventKey, type CalendarRange } from "@/records/calendar";
import { isTaskScheduleLocked } from "../lib/taskScheduleLock";
import { createDropTargetStore } from "../drag/dropTargetStore";
import { useEventDrag } from "../drag/useEventDrag";
import { useEventMove, type EventMoveInput } from "../drag/useEventMove";
import { useJustDropped } from "../drag/useJustDropped";
import { useTaskDrag } from "../drag/useTaskDrag";
import { useTaskSchedule } from "../drag/useTaskSchedule";

export interface CalendarDraggingInput extends EventMoveInput {
  /** The range as the page shows it (filtered). */
  filtered: CalendarRange | undefined;
}

export function useCalendarDragging({ filtered, ...moveInput }: CalendarDraggingInput) {
  const justDroppedEvent = useJustDropped<string>();
  const justDroppedTask = useJustDropped<number>();
  const filteredRef = useRef(filtered);
  filteredRef.current = filtered;

  const eventMove = useEventMove(moveInput);
  const [dropTargets] = useState(createDropTargetStore);
  const eventDrag = useEventDrag({
    lockBusy: eventMove.lock.busy,
    dropTargets,
    onDrop: (event, target) => {
      justDroppedEvent.mark(calendarEventKey(event));
      eventMove.dropEvent(event, target);
    },
  });
  const endTaskDrag = useRef<() => void>(() => undefined);
  const taskSchedule = useTaskSchedule({
    isListedLocked: (taskId) =>
      (filteredRef.current?.project_tasks ?? []).some((task) => task.id === taskId && isTaskScheduleLocked(task)),
    setSaveError: moveInput.setSaveError,
    endTaskDrag: () => endTaskDrag.current(),
  });
  const taskDrag = useTaskDrag({
    isBlocked: taskSchedule.isBlocked,
    dropTargets,
    onDrop: (task, day, mode) => {
      justDroppedTask.mark(task.id);
      taskSchedule.changeSchedule({ task, day, mode });
    },
  });
  endTaskDrag.current = taskDrag.end;
  // A refreshed range that lists the dragged task as locked ends its drag.
  const draggingTaskId = taskDrag.draggingTaskId;
  useEffect(() => {
    if (draggingTaskId === null) return;
    if ((filtered?.project_tasks ?? []).some((task) => task.id === draggingTaskId && isTaskScheduleLocked(task)))
      endTaskDrag.current();
  }, [filtered, draggingTaskId]);

  /** Whether a drop was just released, whose click must open or select nothing. */
  const justDropped = () => justDroppedEvent.isSet() || justDroppedTask.isSet();
  return { eventMove, dropTargets, eventDrag, taskSchedule, taskDrag, justDroppedEvent, justDroppedTask, justDropped };
}
