/**
 * Who works on a project: the service's assignment list of one project, and
 * the projects a person may be put on, read a page at a time.
 */
import { apiRequest } from "@/lib/api";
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

/** A stretch of the projects whose lists have been read for one person. */
export interface AssignableProjectsPage {
  /** The projects read whose list names the person, in the order given, each with that person's entry alone. */
  projects: ProjectWithAssignments[];
  /** The index of the first project not read yet; null once every list has been read. */
  next: number | null;
}

/**
 * Reads the assignment lists of `projects` in order from index `from`, a few side by side, and stops once
 * `wanted` of them name `userId` (or at the end): the service has no other read of them than one request
 * per project, and a grown business has tens of thousands. A list names everyone with access to the
 * project's business, so only that person's entry is kept of each.
 */
export async function readAssignableProjects(
  projects: readonly Project[],
  userId: string,
  from: number,
  wanted: number,
): Promise<AssignableProjectsPage> {
  // The reads under way, in the projects' order: never more than a few lists ahead of the one looked at.
  const ahead: Array<Promise<ProjectAssignment[]>> = [];
  let next = from;
  function readNext() {
    const read = getProjectAssignments(projects[next++].id).then((list) => list.filter((entry) => entry.auth_user_id === userId));
    // A read left behind by a stop or an earlier failure is not waited for; its failure is nobody's.
    read.catch(() => undefined);
    ahead.push(read);
  }

  while (ahead.length < ASSIGNMENT_READS_AT_ONCE && next < projects.length) readNext();
  const found: ProjectWithAssignments[] = [];
  let scanned = from;
  for (let read = ahead.shift(); read !== undefined && found.length < wanted; read = ahead.shift()) {
    const entries = await read;
    if (entries.length > 0) found.push({ ...projects[scanned], assignments: entries });
    scanned += 1;
    if (found.length < wanted && next < projects.length) readNext();
  }
  return { projects: found, next: scanned < projects.length ? scanned : null };
}
