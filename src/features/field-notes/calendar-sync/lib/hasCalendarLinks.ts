import type { Project, ProjectItem } from "@/records/projects";

/** Whether the project has copies in an external calendar that an archive or deletion must remove first. */
export function hasCalendarLinks(project: Project, everyItem: readonly ProjectItem[]): boolean {
  if (project.calendar_sync_state) return true;
  return everyItem.some((item) => item.project_id === project.id && Boolean(item.apple_event_id));
}
