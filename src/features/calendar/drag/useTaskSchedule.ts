/**
 * The page's project-task writes: moving a task's start or finish (asking
 * first when the service says dependent tasks would shift) and unlocking a
 * task pinned by manual dates. The busy sets are kept in refs as well, so a
 * second release or unlock of the same task during a request is refused at once.
 */
import { useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { unlockTask } from "@/records/projects";
import { type CalendarProjectTask, moveTaskFinish, moveTaskStart } from "@/records/calendar";
import { failureWords } from "../connection/failureWords";
import { isTaskScheduleLocked, type TaskPressMode } from "../components/CalendarTaskCard";
import { invalidateCalendarQueries } from "../lib/invalidateCalendarQueries";

export const FINISH_BEFORE_START_MESSAGE = "Project task finish cannot be before its start.";
export const UNLOCK_FALLBACK_MESSAGE = "Project task could not be unlocked.";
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

function withId(ids: ReadonlySet<number>, id: number, present: boolean): Set<number> {
  const next = new Set(ids);
  if (present) next.add(id);
  else next.delete(id);
  return next;
}

export function useTaskSchedule(input: TaskScheduleInput) {
  const queryClient = useQueryClient();
  const latest = useRef(input);
  latest.current = input;
  const [scheduling, setScheduling] = useState<ReadonlySet<number>>(new Set());
  const [unlocking, setUnlocking] = useState<ReadonlySet<number>>(new Set());
  const schedulingNow = useRef<ReadonlySet<number>>(new Set());
  const unlockingNow = useRef<ReadonlySet<number>>(new Set());
  const [pendingShift, setPendingShift] = useState<TaskScheduleRequest | null>(null);

  const refresh = () => invalidateCalendarQueries(queryClient);
  const mark = (kind: "scheduling" | "unlocking", id: number, present: boolean) => {
    if (kind === "scheduling") {
      schedulingNow.current = withId(schedulingNow.current, id, present);
      setScheduling(schedulingNow.current);
    } else {
      unlockingNow.current = withId(unlockingNow.current, id, present);
      setUnlocking(unlockingNow.current);
    }
  };

  function isBlocked(task: CalendarProjectTask): boolean {
    return (
      isTaskScheduleLocked(task) ||
      latest.current.isListedLocked(task.id) ||
      schedulingNow.current.has(task.id) ||
      unlockingNow.current.has(task.id)
    );
  }

  async function changeSchedule({ task, day, mode }: TaskScheduleRequest, confirm = false) {
    const { setSaveError, endTaskDrag } = latest.current;
    if (isBlocked(task)) {
      endTaskDrag();
      await refresh();
      return;
    }
    mark("scheduling", task.id, true);
    try {
      if (mode === "resize" && task.scheduled_start && day < task.scheduled_start) throw new Error(FINISH_BEFORE_START_MESSAGE);
      if (mode === "resize") await moveTaskFinish(task.id, day, confirm);
      else await moveTaskStart(task.id, day, confirm);
      setSaveError(null);
      setPendingShift(null);
      await refresh();
    } catch (failure) {
      const text = failureWords(failure, `Project task could not be ${mode === "resize" ? "resized" : "moved"}.`);
      if (!confirm && text.includes(CONFIRM_DOWNSTREAM)) {
        setPendingShift({ task, day, mode });
        setSaveError(null);
      } else {
        setSaveError(text);
        await refresh();
      }
    } finally {
      mark("scheduling", task.id, false);
      endTaskDrag();
    }
  }

  async function unlock(task: CalendarProjectTask) {
    if (!isTaskScheduleLocked(task) || unlockingNow.current.has(task.id) || schedulingNow.current.has(task.id)) return;
    const { setSaveError } = latest.current;
    mark("unlocking", task.id, true);
    setSaveError(null);
    try {
      await unlockTask(task.id, task.manual_start, task.manual_finish);
      await refresh();
    } catch (failure) {
      setSaveError(failureWords(failure, UNLOCK_FALLBACK_MESSAGE));
    } finally {
      mark("unlocking", task.id, false);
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
