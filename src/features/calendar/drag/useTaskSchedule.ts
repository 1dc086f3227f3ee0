/**
 * The page's project-task writes: moving a task's start or finish (asking
 * first when the service says dependent tasks would shift) and unlocking a
 * task pinned by manual dates. A second release or unlock of the same task
 * during a request is refused at once.
 */
import { useMemo, useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { type CalendarProjectTask } from "@/records/calendar";
import { CALENDAR_WRITE_REFRESHES, calendarEventWrites } from "@/records/calendar/calendarEventWrites";
import { refreshReads, useResourceWrite } from "@/records/resourceWrite";
import { isTaskScheduleLocked } from "../lib/taskScheduleLock";
import type { TaskPressMode } from "./pointerStarts";

export const FINISH_BEFORE_START_MESSAGE = "Project task finish cannot be before its start.";
export const CONFIRM_DOWNSTREAM = "Confirm the downstream";

export interface TaskScheduleRequest {
  task: CalendarProjectTask;
  day: string;
  mode: TaskPressMode;
}

export interface TaskScheduleInput {
  /** The latest filtered range lists the task as locked. */
  isListedLocked(taskId: number): boolean;
  setSaveError(text: string | null): void;
  /** Ends any task drag. */
  endTaskDrag(): void;
}

export function useTaskSchedule(input: TaskScheduleInput) {
  const queryClient = useQueryClient();
  const latest = useRef(input);
  latest.current = input;
  const [pendingShift, setPendingShift] = useState<TaskScheduleRequest | null>(null);
  // The tasks with a request under way, known at once: the writes' own state is drawn only after the event that started them.
  const running = useRef({ scheduling: new Set<number>(), unlocking: new Set<number>() });

  const schedule = useResourceWrite(calendarEventWrites.scheduleTask, {
    onSuccess: () => {
      latest.current.setSaveError(null);
      setPendingShift(null);
    },
  });
  const unlockWrite = useResourceWrite(calendarEventWrites.unlockTask, {
    onFailure: (text) => latest.current.setSaveError(text),
  });
  const scheduling = useMemo(() => new Set(schedule.pendingInputs.map(({ task }) => task.id)), [schedule.pendingInputs]);
  const unlocking = useMemo(() => new Set(unlockWrite.pendingInputs.map((task) => task.id)), [unlockWrite.pendingInputs]);

  const refresh = () => refreshReads(queryClient, CALENDAR_WRITE_REFRESHES);

  function isBlocked(task: CalendarProjectTask): boolean {
    return (
      isTaskScheduleLocked(task) ||
      latest.current.isListedLocked(task.id) ||
      running.current.scheduling.has(task.id) ||
      running.current.unlocking.has(task.id)
    );
  }

  async function changeSchedule({ task, day, mode }: TaskScheduleRequest, confirm = false) {
    const { setSaveError, endTaskDrag } = latest.current;
    if (isBlocked(task)) {
      endTaskDrag();
      await refresh();
      return;
    }
    running.current.scheduling.add(task.id);
    try {
      if (mode === "resize" && task.scheduled_start && day < task.scheduled_start) {
        setSaveError(FINISH_BEFORE_START_MESSAGE);
        await refresh();
        return;
      }
      const outcome = await schedule.run({ task, day, mode, confirm });
      if (outcome.ok) return;
      if (!confirm && outcome.error.includes(CONFIRM_DOWNSTREAM)) {
        setPendingShift({ task, day, mode });
        setSaveError(null);
      } else {
        setSaveError(outcome.error);
        // The task goes back where the service keeps it.
        await refresh();
      }
    } finally {
      running.current.scheduling.delete(task.id);
      endTaskDrag();
    }
  }

  async function unlock(task: CalendarProjectTask) {
    const { scheduling: moving, unlocking: opening } = running.current;
    if (!isTaskScheduleLocked(task) || opening.has(task.id) || moving.has(task.id)) return;
    opening.add(task.id);
    latest.current.setSaveError(null);
    try {
      await unlockWrite.run(task);
    } finally {
      opening.delete(task.id);
    }
  }

  return {
    isBlocked,
    changeSchedule: (request: TaskScheduleRequest) => void changeSchedule(request),
    unlock: (task: CalendarProjectTask) => void unlock(task),
    scheduling,
    unlocking,
    pendingShift,
    confirmShift: () => (pendingShift ? changeSchedule(pendingShift, true) : Promise.resolve()),
    cancelShift: () => setPendingShift(null),
  };
}
