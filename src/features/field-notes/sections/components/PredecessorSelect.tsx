import { useMemo } from "react";
import { formSelectClass } from "@/components/form";
import { WindowedSelect, type WindowedSelectSection } from "@/components/WindowedSelect";
import type { ProjectItem } from "@/records/projects";

export interface PredecessorSelectProps {
  /** The task being edited, left out of its own choices. */
  taskId: number;
  projectTasks: readonly ProjectItem[];
  /** The chosen task's id as text, or "" for none. */
  value: string;
  onChange: (value: string) => void;
}

/**
 * The task that must finish before this one: "No predecessor", then every other
 * task of the project in its order. A project can hold hundreds of tasks, so the
 * list draws only the options in view.
 */
export function PredecessorSelect({ taskId, projectTasks, value, onChange }: PredecessorSelectProps) {
  const sections = useMemo<WindowedSelectSection[]>(
    () => [
      {
        key: "tasks",
        label: null,
        options: [
          { value: "", label: "No predecessor" },
          ...projectTasks.filter((task) => task.id !== taskId).map((task) => ({ value: String(task.id), label: task.title })),
        ],
      },
    ],
    [projectTasks, taskId],
  );
  return (
    <WindowedSelect
      label="Predecessor"
      className="w-full"
      buttonClassName={formSelectClass}
      value={value}
      sections={sections}
      onChange={onChange}
    />
  );
}
