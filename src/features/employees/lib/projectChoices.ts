/**
 * The "Authorized Projects" rules: how each box is ticked, and the save that
 * writes one project at a time. The projects a member can be put on are those
 * whose list names them (`readAssignableProjects`).
 */
import type { ProjectAssignment, ProjectWithAssignments } from "@/records/projects";

/** Unsaved ticks by project id; a project ticked and unticked again still counts as a choice. */
export type ProjectChoices = Readonly<Record<number, boolean>>;

/** The unsaved choice, else the stored assignment, else unticked. */
export function isTicked(project: ProjectWithAssignments, choices: ProjectChoices, userId: string): boolean {
  const choice = choices[project.id];
  if (choice !== undefined) return choice;
  return project.assignments.find((entry) => entry.auth_user_id === userId)?.assigned ?? false;
}

export interface AssignmentStore {
  read: (projectId: number) => Promise<ProjectAssignment[]>;
  write: (projectId: number, authUserIds: string[]) => Promise<void>;
}

/**
 * Writes every chosen project in ascending id. Each list is read afresh just
 * before its write so that other people's assignments made meanwhile survive.
 * A failure stops the run there; the projects before it stay written.
 */
export async function saveProjectChoices(choices: ProjectChoices, userId: string, store: AssignmentStore): Promise<void> {
  const projectIds = Object.keys(choices)
    .map(Number)
    .sort((left, right) => left - right);
  for (const projectId of projectIds) {
    const current = await store.read(projectId);
    const others = current.filter((entry) => entry.assigned && entry.auth_user_id !== userId).map((entry) => entry.auth_user_id);
    await store.write(projectId, choices[projectId] ? [...others, userId] : others);
  }
}
