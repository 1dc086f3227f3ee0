/**
 * Who works on a project: the service's assignment list of one project, and
 * every project with its list.
 */
import { apiRequest } from "@/lib/api";
import { mapInBatches } from "@/lib/mapInBatches";
import { getProjects } from "./projectsApi";
import type { Project } from "./projectRecords";

/** One person who may be assigned to a project (everyone with active access to its business). */
export interface ProjectAssignment {
  /** The sign-in identity (`WorkspaceUser.id`). */
  auth_user_id: string;
  name: string;
  assigned: boolean;
}

export interface ProjectWithAssignments extends Project {
  assignments: ProjectAssignment[];
}

const assignmentsPath = (projectId: number) => `/field-notes/projects/${projectId}/assignments`;

export function getProjectAssignments(projectId: number): Promise<ProjectAssignment[]> {
  return apiRequest<ProjectAssignment[]>(assignmentsPath(projectId));
}

/** Replaces the project's list with exactly these people. */
export async function setProjectAssignments(projectId: number, authUserIds: readonly string[]): Promise<void> {
  await apiRequest(assignmentsPath(projectId), { method: "PUT", body: JSON.stringify({ auth_user_ids: authUserIds }) });
}

/** How many assignment lists are read at a time: a grown business has thousands of projects. */
export const ASSIGNMENT_READS_AT_ONCE = 6;

/**
 * Every project of every business, each with its assignment list; a few lists are read side by side.
 * With `onlyUser`, each list keeps just that person's entry as it arrives: a list names everyone with
 * access to the project's business, so a grown business's lists hold millions of entries together.
 */
export async function getProjectsWithAssignments(onlyUser?: string): Promise<ProjectWithAssignments[]> {
  const projects = await getProjects();
  const lists = await mapInBatches(projects, ASSIGNMENT_READS_AT_ONCE, async (project) => {
    const list = await getProjectAssignments(project.id);
    return onlyUser === undefined ? list : list.filter((entry) => entry.auth_user_id === onlyUser);
  });
  return projects.map((project, index) => ({ ...project, assignments: lists[index] }));
}
