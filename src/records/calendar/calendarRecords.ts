/**
 * The records the calendar endpoints exchange. Dates are "YYYY-MM-DD" calendar
 * days, times "HH:MM" (the service may add seconds), instants ISO 8601.
 */

export type CalendarProviderWord = "google" | "microsoft";
export type CalendarExportProvider = "apple" | CalendarProviderWord;

export interface CalendarProject {
  id: number;
  business_id: number | null;
  name: string;
  status: string;
}

export interface CalendarWorkdayAllocation {
  date: string;
  hours: number;
}

export interface CalendarProjectTask {
  id: number;
  project_id: number;
  project_name: string;
  title: string;
  task_status: string;
  scheduled_start: string | null;
  scheduled_finish: string | null;
  scheduled_workday_allocations: CalendarWorkdayAllocation[];
  work_days: number[];
  display_color: string;
  manual_start: string | null;
  manual_finish: string | null;
}

export interface EquipmentReservation {
  id: number;
  business_id: number;
  equipment_id: number;
  project_id: number | null;
  project_name: string | null;
  start_date: string;
  end_date: string;
  notes: string | null;
  has_conflict: boolean;
  conflict_count: number;
}

export interface EquipmentReservationInput {
  business_id: number;
  equipment_id: number;
  project_id: number | null;
  start_date: string;
  end_date: string;
  notes: string | null;
}

export interface SubcontractorSchedule {
  id: number;
  business_id: number | null;
  project_id: number | null;
  subcontractor_name: string;
  project_name: string | null;
}

export interface CalendarLeadFollowUp {
  lead_id: number;
  business_id: number | null;
  title: string;
  due_on: string;
  display_color: string | null;
}

export interface CalendarEventOccurrence {
  is_recurring: boolean;
  /** Unique per occurrence. */
  occurrence_id: string;
  start_date: string;
}

export interface CalendarEventExport {
  provider: CalendarExportProvider;
  /** Provider-encoded for Google and Microsoft. */
  destination_calendar_id: string | null;
  external_event_id: string | null;
  export_status: "exported" | "missing" | "failed";
  exported_event_version: number;
  exported_at: string | null;
  /** The last failure, or a cleanup marker naming external events still to remove. */
  last_error: string | null;
}

export interface CalendarEvent {
  id: number;
  title: string;
  category: "business" | "personal";
  business_id: number | null;
  project_id: number | null;
  project_name?: string | null;
  event_type: string;
  start_date: string;
  end_date: string;
  all_day: boolean;
  start_time: string | null;
  end_time: string | null;
  timezone: string;
  personal_color: string | null;
  display_color: string | null;
  recurrence_rule: string | null;
  notes: string | null;
  is_completed: boolean;
  is_schedule_locked: boolean;
  version: number;
  /** Null: no reminder; a missing field counts as 15. */
  reminder_minutes?: number | null;
  /** Time of the reminder of an all-day event; a missing field counts as "08:00". */
  reminder_time?: string;
  occurrence?: CalendarEventOccurrence | null;
  exports: CalendarEventExport[];
}

export interface CalendarEventInput {
  reminder_minutes: number | null;
  reminder_time: string;
  category: "business" | "personal";
  business_id: number | null;
  project_id: number | null;
  title: string;
  event_type: string;
  start_date: string;
  end_date: string;
  all_day: boolean;
  start_time: string | null;
  end_time: string | null;
  timezone: string;
  personal_color: string | null;
  recurrence_rule: string | null;
  notes: string | null;
}

export type CalendarEventChanges = Partial<CalendarEventInput> & {
  is_completed?: boolean;
  is_schedule_locked?: boolean;
};

export interface CalendarRange {
  projects: CalendarProject[];
  recently_completed_projects: CalendarProject[];
  calendar_events: CalendarEvent[];
  project_tasks: CalendarProjectTask[];
  equipment_reservations: EquipmentReservation[];
  subcontractor_schedules: SubcontractorSchedule[];
  lead_follow_ups: CalendarLeadFollowUp[];
  /** Equipment service items near the day (agenda answers only). */
  upcoming_maintenance?: AgendaMaintenance[];
}

export interface AgendaMaintenance {
  equipment_id?: number;
  service_item: string;
  is_due: boolean;
}

export interface CalendarProviderConnection {
  provider: CalendarProviderWord;
  connected: boolean;
  configured: boolean;
}

export interface CalendarProviderCalendar {
  id: string;
  title: string;
  source_title: string;
  color: string;
  account_name: string;
}

export interface ProviderEventRequest {
  calendar_id: string | null;
  external_event_id: string | null;
  title: string;
  notes: string | null;
  all_day: boolean;
  start_date: string;
  end_date: string;
  timezone: string;
  recurrence_rule: string | null;
}

export interface ProviderEventResult {
  external_event_id: string | null;
  missing: boolean;
}

export interface ProviderDeleteResult {
  deleted: boolean;
  missing: boolean;
}
