/** Small record makers for the projects page's tests. */
import type { Project, ProjectItem } from "@/records/projects";

export function makeProject(fields: Partial<Project> & Pick<Project, "id">): Project {
  return {
    business_id: 2,
    name: `Project ${fields.id}`,
    project_type: "service",
    status: "in_progress",
    start_date: null,
    estimated_finish: null,
    archived_at: null,
    description: null,
    notes: null,
    job_site_address: null,
    calendar_sync_state: null,
    calendar_synced_at: null,
    ...fields,
  };
}

export function makeItem(fields: Partial<ProjectItem> & Pick<ProjectItem, "id">): ProjectItem {
  return {
    business_id: 2,
    project_id: null,
    project_name: "",
    category: "project_tasks",
    title: `Item ${fields.id}`,
    notes: null,
    estimated_hours: null,
    actual_hours: null,
    is_completed: false,
    task_status: null,
    predecessor_id: null,
    manual_start: null,
    manual_finish: null,
    scheduled_start: null,
    scheduled_finish: null,
    scheduled_workday_allocations: null,
    is_manually_constrained: false,
    item_date: null,
    item_time: null,
    position: fields.id,
    apple_event_id: null,
    apple_calendar_id: null,
    calendar_synced_at: null,
    calendar_sync_error: null,
    calendar_sync_hash: null,
    updated_at: "2026-12-01T10:00:00Z",
    ...fields,
  };
}
