/** The project records as the service's /field-notes endpoints send them. */

/** Hours may arrive as a number or as decimal text; read them with `readHours`. */
export type HoursValue = number | string | null;

export type ProjectType = "service" | "contract";

export interface Project {
  id: number;
  business_id: number;
  name: string;
  project_type: ProjectType;
  status: string;
  start_date: string | null;
  estimated_finish: string | null;
  archived_at: string | null;
  description: string | null;
  notes: string | null;
  job_site_address: string | null;
  calendar_sync_state: string | null;
  calendar_synced_at: string | null;
}

export type TaskStatus = "not_started" | "in_progress" | "waiting" | "completed";

export interface WorkdayAllocation {
  date: string;
  hours: HoursValue;
}

export interface ProjectItem {
  id: number;
  business_id: number;
  /** Null for legacy items that carry only a project name. */
  project_id: number | null;
  project_name: string;
  category: string;
  title: string;
  notes: string | null;
  estimated_hours: HoursValue;
  actual_hours: HoursValue;
  is_completed: boolean;
  task_status: TaskStatus | null;
  predecessor_id: number | null;
  manual_start: string | null;
  manual_finish: string | null;
  scheduled_start: string | null;
  scheduled_finish: string | null;
  scheduled_workday_allocations: WorkdayAllocation[] | null;
  is_manually_constrained: boolean;
  item_date: string | null;
  item_time: string | null;
  position: number;
  apple_event_id: string | null;
  apple_calendar_id: string | null;
  calendar_synced_at: string | null;
  calendar_sync_error: string | null;
  calendar_sync_hash: string | null;
  updated_at: string;
}

export interface ProjectSection {
  id: number;
  project_id: number | null;
  project_name: string;
  category: string;
  title: string;
  is_visible: boolean;
  position: number;
}

export interface ProjectDeletionImpact {
  can_delete: boolean;
  blocked_reason: string | null;
  project_items: number;
  project_sections: number;
  subcontractor_assignments: number;
  calendar_events_preserved: number;
  equipment_reservations_preserved: number;
  subcontractor_schedules_preserved: number;
  subcontractor_payments_preserved: number;
}

export interface ScheduleGenerationResult {
  warnings: string[];
}

/** A business id, or "all" for every business the user can see. */
export type WorkspaceScope = number | "all";

export interface NewProject {
  business_id: number;
  name: string;
  project_type: ProjectType;
}

export type ProjectChanges = Partial<
  Pick<Project, "name" | "project_type" | "start_date" | "calendar_sync_state" | "calendar_synced_at">
>;

export interface NewProjectItem {
  business_id: number;
  project_id: number | null;
  project_name: string;
  category: string;
  title: string;
  notes: string | null;
  estimated_hours: number | null;
  actual_hours: number | null;
  item_date: string | null;
  item_time: string | null;
  is_completed?: boolean;
}

export type ProjectItemChanges = Partial<
  Pick<
    ProjectItem,
    | "is_completed"
    | "title"
    | "notes"
    | "task_status"
    | "predecessor_id"
    | "manual_start"
    | "manual_finish"
    | "item_date"
    | "item_time"
    | "apple_event_id"
    | "apple_calendar_id"
    | "calendar_synced_at"
    | "calendar_sync_error"
    | "calendar_sync_hash"
  > & {
    estimated_hours: number | null;
    actual_hours: number | null;
    scheduling_mode: "manual" | "automatic";
  }
>;

export interface NewProjectSection {
  project_id: number;
  title: string;
  category?: string;
  is_visible?: boolean;
}

export type ProjectSectionChanges = Partial<Pick<ProjectSection, "title" | "is_visible">>;
