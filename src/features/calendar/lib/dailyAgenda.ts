/** Every item of one day, in the order the daily agenda lists them. */
import type { CalendarEvent, CalendarProjectTask, CalendarRange } from "@/records/calendar";
import { isTaskWorkDay } from "./calendarLayout";
import { formatEventTimes } from "./eventTimes";

interface AgendaBase {
  key: string;
  group: string;
  title: string;
  subtitle?: string;
}

export type AgendaEntry =
  | (AgendaBase & { calendarEvent: CalendarEvent; kind?: undefined })
  | (AgendaBase & { kind: "project_task"; projectTask: CalendarProjectTask })
  | (AgendaBase & { kind: "lead"; displayColor: string | null; id: number });

export function occurrenceKey(event: CalendarEvent): string {
  return event.occurrence?.occurrence_id ?? `${event.id}:${event.start_date}`;
}

export function isSeriesOccurrence(event: CalendarEvent): boolean {
  return event.occurrence?.is_recurring === true;
}

export function statusText(status: string | null | undefined): string {
  return (status ?? "").replace(/_/g, " ");
}

export function agendaEventEntry(event: CalendarEvent, subtitle?: string): AgendaEntry {
  return {
    key: `calendar-${occurrenceKey(event)}`,
    group: isSeriesOccurrence(event) ? "Calendar Series" : "Calendar",
    title: event.title,
    subtitle,
    calendarEvent: event,
  };
}

export function buildDailyAgenda(range: CalendarRange | undefined, date: string): AgendaEntry[] {
  if (!range) return [];
  const events = range.calendar_events
    .filter((event) => event.start_date <= date && event.end_date >= date)
    .map((event) => agendaEventEntry(event, event.notes || (event.all_day ? "All day" : formatEventTimes(event))));
  const tasks: AgendaEntry[] = range.project_tasks
    .filter((task) => isTaskWorkDay(task, date))
    .map((task) => ({
      key: `task-${task.id}`,
      group: "Project Task",
      title: `${task.project_name}: ${task.title}`,
      subtitle: statusText(task.task_status),
      kind: "project_task",
      projectTask: task,
    }));
  const leads: AgendaEntry[] = range.lead_follow_ups
    .filter((followUp) => followUp.due_on === date)
    .map((followUp) => ({
      key: `lead-${followUp.lead_id}`,
      group: "Lead Follow-Up",
      title: followUp.title,
      kind: "lead",
      displayColor: followUp.display_color,
      id: followUp.lead_id,
    }));
  return [...events, ...tasks, ...leads];
}
