import { useRef, useState } from "react";
import { type Project, type ProjectChanges, type ProjectItem } from "@/records/projects";
import { projectWrites } from "@/records/projects/projectWrites";
import { useResourceWrite } from "@/records/resourceWrite";

/**
 * The schedule work of the page: the start date save, the generation, the
 * unlock of pinned tasks (one request per task at a time) and the one message
 * line they write for the selected project.
 */
export function useProjectSchedule() {
  const [message, setMessage] = useState<{ projectId: number; text: string } | null>(null);
  // Filled before the request starts, so a second click in the same moment is dropped.
  const unlockGuard = useRef(new Set<number>());
  const saveStartWrite = useResourceWrite(projectWrites.saveStart);
  const generateWrite = useResourceWrite(projectWrites.generateSchedule, {
    onSuccess: (answer, projectId) => {
      const warnings = answer.warnings ?? [];
      setMessage({ projectId, text: warnings.length > 0 ? warnings.join(" ") : "Schedule generated." });
    },
    onFailure: (text, _failure, projectId) => setMessage({ projectId, text }),
  });
  const unlockWrite = useResourceWrite(projectWrites.unlockTask, {
    onSuccess: (_answer, task) =>
      setMessage({
        projectId: task.project_id ?? 0,
        text: "Task unlocked. It can move the next time the schedule is generated.",
      }),
    onFailure: (text, _failure, task) => setMessage({ projectId: task.project_id ?? 0, text }),
  });

  /** Answers whether the date was saved; the panel shows a failure beside the kept draft. */
  function saveStart(project: Project, changes: ProjectChanges) {
    return saveStartWrite.run({ projectId: project.id, changes });
  }

  function generate(project: Project) {
    void generateWrite.run(project.id);
  }

  async function unlock(task: ProjectItem) {
    if (unlockGuard.current.has(task.id)) return;
    unlockGuard.current.add(task.id);
    setMessage(null);
    await unlockWrite.run(task);
    unlockGuard.current.delete(task.id);
  }

  return {
    message,
    isSavingStart: saveStartWrite.isPending,
    isGenerating: generateWrite.isPending,
    unlocking: new Set(unlockWrite.pendingInputs.map((task) => task.id)) as ReadonlySet<number>,
    saveStart,
    generate,
    unlock,
  };
}

export type ProjectSchedule = ReturnType<typeof useProjectSchedule>;
