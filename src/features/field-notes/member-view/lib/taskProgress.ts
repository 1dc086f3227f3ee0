/** The member's task card: drafts from the stored task, and the body of a save (only what changed). */
import type { ProjectItem, ProjectItemChanges } from "@/records/projects";

export interface ProgressDrafts {
  actual_hours: string;
  notes: string;
}

export function progressDraftsOf(task: Pick<ProjectItem, "actual_hours" | "notes">): ProgressDrafts {
  return {
    actual_hours: task.actual_hours === null || task.actual_hours === undefined ? "" : String(task.actual_hours),
    notes: task.notes ?? "",
  };
}

/** What a save sends: a changed actual hours as a number (null when empty), changed notes as typed (null when empty). */
export function progressChanges(task: Pick<ProjectItem, "actual_hours" | "notes">, drafts: ProgressDrafts): ProjectItemChanges {
  const stored = progressDraftsOf(task);
  const changes: ProjectItemChanges = {};
  if (drafts.actual_hours !== stored.actual_hours)
    changes.actual_hours = drafts.actual_hours.trim() === "" ? null : Number(drafts.actual_hours);
  if (drafts.notes !== stored.notes) changes.notes = drafts.notes === "" ? null : drafts.notes;
  return changes;
}

export function isProgressChanged(task: Pick<ProjectItem, "actual_hours" | "notes">, drafts: ProgressDrafts): boolean {
  return Object.keys(progressChanges(task, drafts)).length > 0;
}
