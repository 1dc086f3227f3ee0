/**
 * The groups of the projects overview: one per project, in the service's
 * order, then one per project name of legacy items that carry no project id.
 */
import type { Project, ProjectItem } from "@/records/projects";

export interface ProjectGroup {
  /** The project id; null for a group made only of legacy items. */
  id: number | null;
  businessId: number;
  name: string;
  project?: Project;
  items: ProjectItem[];
}

/** The id as decimal text, or the name when there is no id. */
export function projectGroupKey(id: number | null, name: string): string {
  return id === null ? name : String(id);
}

export function buildProjectGroups(items: readonly ProjectItem[], projects: readonly Project[]): ProjectGroup[] {
  const groups = new Map<string, ProjectGroup>();
  for (const project of projects) {
    groups.set(projectGroupKey(project.id, project.name), {
      id: project.id,
      businessId: project.business_id,
      name: project.name,
      project,
      items: [],
    });
  }
  for (const item of items) {
    const key = projectGroupKey(item.project_id, item.project_name);
    let group = groups.get(key);
    if (!group) {
      group = { id: item.project_id, businessId: item.business_id, name: item.project_name, items: [] };
      groups.set(key, group);
    }
    group.items.push(item);
  }
  return [...groups.values()].filter((group) => group.project || group.items.length > 0);
}

function capitalizeWords(text: string): string {
  return text.replace(/\b\p{L}/gu, (letter) => letter.toUpperCase());
}

/** "Service · In Progress", or "Project Work" for a group without a project. */
export function groupKindLine(group: ProjectGroup): string {
  if (!group.project) return "Project Work";
  return `${capitalizeWords(group.project.project_type)} · ${capitalizeWords(group.project.status.replaceAll("_", " "))}`;
}

/** "3 Tasks · 1 Complete": timeline items of a contract project, tasks otherwise. */
export function groupCountLine(group: ProjectGroup): string {
  const contract = group.project?.project_type === "contract";
  const counted = group.items.filter((item) => item.category === (contract ? "timeline" : "project_tasks"));
  const done = counted.filter((item) => item.is_completed).length;
  const label = contract ? "Timeline Item" : "Task";
  return `${counted.length} ${label}${counted.length === 1 ? "" : "s"} · ${done} Complete`;
}
