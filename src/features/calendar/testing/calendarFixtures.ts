/** Small records for the calendar page's tests. */
import type { CalendarEvent, CalendarLeadFollowUp, CalendarProjectTask, CalendarRange } from "@/records/calendar";

export function makeEvent(overrides: Partial<CalendarEvent> = {}): CalendarEvent {
  const id = overrides.id ?? 1;
  const start = overrides.start_date ?? "2026-03-10";
  return {
    id,
    title: `Event ${id}`,
    category: "business",
    business_id: 10,
    project_id: null,
    event_type: "meeting",
    start_date: start,
    end_date: start,
    all_day: true,
    start_time: null,
    end_time: null,
    timezone: "America/Denver",
    personal_color: null,
    display_color: "#28534f",
    recurrence_rule: null,
    notes: null,
    is_completed: false,
    is_schedule_locked: false,
    version: 1,
    occurrence: { is_recurring: false, occurrence_id: `${id}`, start_date: start },
    exports: [],
    ...overrides,
  };
}

export function makeTask(overrides: Partial<CalendarProjectTask> = {}): CalendarProjectTask {
  return {
    id: 100,
    project_id: 7,
    project_name: "Kitchen",
    title: "Framing",
    task_status: "in_progress",
    scheduled_start: "2026-03-09",
    scheduled_finish: "2026-03-13",
    scheduled_workday_allocations: [],
    work_days: [1, 2, 3, 4, 5],
    display_color: "#28534f",
    manual_start: null,
    manual_finish: null,
    ...overrides,
  };
}

export function makeFollowUp(overrides: Partial<CalendarLeadFollowUp> = {}): CalendarLeadFollowUp {
  return { lead_id: 50, business_id: 10, title: "Call back", due_on: "2026-03-10", display_color: null, ...overrides };
}

export function makeRange(overrides: Partial<CalendarRange> = {}): CalendarRange {
  return {
    projects: [],
    recently_completed_projects: [],
    calendar_events: [],
    project_tasks: [],
    equipment_reservations: [],
    subcontractor_schedules: [],
    lead_follow_ups: [],
    ...overrides,
  };
}
