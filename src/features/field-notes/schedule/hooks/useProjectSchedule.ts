import { useCallback, useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import {
  generateProjectSchedule,
  type Project,
  type ProjectChanges,
  type ProjectItem,
  unlockTask,
  updateProject,
} from "@/records/projects";
import { errorMessage } from "@/features/field-notes/lib/errorMessage";
import { refreshProjectData } from "@/features/field-notes/hooks/refreshProjectData";

/**
 * The schedule work of the page: the start date save, the generation, the
 * unlock of pinned tasks (one request per task at a time) and the one message
 * line they write for the selected project.
 */
export function useProjectSchedule() {
  const queryClient = useQueryClient();
  const [message, setMessage] = useState<{ projectId: number; text: string } | null>(null);
  const [isSavingStart, setIsSavingStart] = useState(false);
  const [isGenerating, setIsGenerating] = useState(false);
  const [unlocking, setUnlocking] = useState<ReadonlySet<number>>(new Set());
  // Filled before the request starts, so a second click in the same moment is dropped.
  const unlockGuard = useRef(new Set<number>());
  const refresh = useCallback(() => refreshProjectData(queryClient), [queryClient]);

  /** Rejects with the failure, which the panel shows beside the kept draft. */
  async function saveStart(project: Project, changes: ProjectChanges) {
    setIsSavingStart(true);
    try {
      await updateProject(project.id, changes);
    } finally {
      setIsSavingStart(false);
    }
    await refresh();
  }

  async function generate(project: Project) {
    setIsGenerating(true);
    try {
      const answer = await generateProjectSchedule(project.id);
      const warnings = answer.warnings ?? [];
      setMessage({ projectId: project.id, text: warnings.length > 0 ? warnings.join(" ") : "Schedule generated." });
      await refresh();
    } catch (error) {
      setMessage({ projectId: project.id, text: errorMessage(error, "Schedule could not be generated.") });
    } finally {
      setIsGenerating(false);
    }
  }

  const markUnlocking = (taskId: number, busy: boolean) =>
    setUnlocking((current) => {
      const next = new Set(current);
      if (busy) next.add(taskId);
      else next.delete(taskId);
      return next;
    });

  async function unlock(task: ProjectItem) {
    if (unlockGuard.current.has(task.id)) return;
    unlockGuard.current.add(task.id);
    markUnlocking(task.id, true);
    setMessage(null);
    const projectId = task.project_id ?? 0;
    try {
      await unlockTask(task.id, task.manual_start ?? null, task.manual_finish ?? null);
      setMessage({ projectId, text: "Task unlocked. It can move the next time the schedule is generated." });
      await refresh();
    } catch (error) {
      setMessage({ projectId, text: errorMessage(error, "Project task could not be unlocked.") });
    } finally {
      unlockGuard.current.delete(task.id);
      markUnlocking(task.id, false);
    }
  }

  return { message, isSavingStart, isGenerating, unlocking, saveStart, generate, unlock };
}

export type ProjectSchedule = ReturnType<typeof useProjectSchedule>;
