// What the summary widgets show, computed from the shared reads: tiles, rows and
// their fallbacks. Nothing here fetches; a missing answer gives the fallback.
import type { CalendarRange, EquipmentReservation } from "@/records/calendar";
import type { CommandCenterItem } from "@/records/commandCenter";
import type { Project, ProjectItem } from "@/records/projects";
import type { IntelligenceSummary } from "@/records/intelligence";
import { dateFormatter } from "@/lib/dateFormatter";
import { inAppPath } from "@/lib/inAppPath";
import { formatHourNumber, readHours } from "@/lib/taskHours";
import { weakMemo } from "@/lib/weakMemo";
import { groupBy } from "@/lib/groupBy";

export interface MetricTile {
  label: string;
  value: string;
}

export type RowTone = "danger" | "warning" | "complete" | (string & {});

export interface WidgetRow {
  key: string;
  title: string;
  subtitle?: string;
  tone?: RowTone | null;
  /** An in-app path. */
  to: string;
}

/** The non-empty parts joined with " · ". */
export function joinSubtitle(...parts: ReadonlyArray<string | null | undefined>): string {
  return parts.filter((part): part is string => typeof part === "string" && part !== "").join(" · ");
}

function metricValue(summary: IntelligenceSummary | undefined, label: string): string {
  return summary?.business_health?.metrics?.find((metric) => metric.label === label)?.value ?? "0";
}

export function projectTiles(summary: IntelligenceSummary | undefined): MetricTile[] {
  const nearCompletion = (summary?.project_intelligence?.items ?? []).filter(
    (item) => item.title === "Project Near Completion",
  ).length;
  return [
    { label: "Active Projects", value: metricValue(summary, "Active Projects") },
    { label: "Projects Near Completion", value: String(nearCompletion) },
    { label: "Estimated Labor Remaining", value: metricValue(summary, "Estimated Labor Remaining") },
    { label: "Waiting Projects", value: metricValue(summary, "Waiting Projects") },
  ];
}

/** Hours rounded to two decimals, without trailing zeros (8, 7.5, 2.33). */
export function formatPlannedHours(hours: number): string {
  return String(Math.round(hours * 100) / 100);
}

export interface ScheduledWork {
  id: number;
  name: string;
  summary: string;
}

type AgendaProjects = Pick<CalendarRange, "projects" | "project_tasks">;

/** Today's project work: agenda projects by status, then each project's tasks with today's planned hours. */
export function summarizeScheduledWork(agenda: AgendaProjects, today: string): ScheduledWork[] {
  const entries = new Map<number, ScheduledWork>();
  for (const project of agenda.projects ?? []) {
    entries.set(project.id, { id: project.id, name: project.name, summary: String(project.status ?? "").replaceAll("_", " ") });
  }
  const groups = groupBy(agenda.project_tasks ?? [], (task) => task.project_id);
  for (const [projectId, tasks] of groups) {
    let hours = 0;
    let scheduledToday = false;
    for (const task of tasks) {
      for (const allocation of task.scheduled_workday_allocations ?? []) {
        if (allocation.date !== today) continue;
        scheduledToday = true;
        hours += readHours(allocation.hours) ?? 0;
      }
    }
    const titles = tasks.map((task) => task.title).join(" · ");
    const summary = scheduledToday ? `${formatPlannedHours(hours)} planned hours · ${titles}` : titles;
    entries.set(projectId, { id: projectId, name: tasks[0].project_name, summary });
  }
  return [...entries.values()];
}

export function scheduledWorkRows(work: readonly ScheduledWork[]): WidgetRow[] {
  return work.map((entry) => ({
    key: String(entry.id),
    title: entry.name,
    subtitle: entry.summary,
    to: `/app/projects?${new URLSearchParams({ projectId: String(entry.id) })}`,
  }));
}

export function equipmentTiles(
  reservations: readonly Pick<EquipmentReservation, "equipment_id" | "end_date">[] | undefined,
  maintenance: CalendarRange["upcoming_maintenance"] | undefined,
  today: string,
): MetricTile[] {
  const list = reservations ?? [];
  const due = (maintenance ?? []).filter((entry) => entry.is_due === true);
  const inspections = due.filter((entry) =>
    String(entry.service_item ?? "")
      .toLowerCase()
      .includes("inspect"),
  ).length;
  return [
    { label: "Active / Upcoming", value: String(new Set(list.map((entry) => entry.equipment_id)).size) },
    { label: "Ending Today", value: String(list.filter((entry) => entry.end_date === today).length) },
    { label: "Maintenance Due", value: String(due.length - inspections) },
    { label: "Inspection Due", value: String(inspections) },
  ];
}

export function subcontractorRows(agenda: Pick<CalendarRange, "subcontractor_schedules"> | undefined): WidgetRow[] {
  return (agenda?.subcontractor_schedules ?? []).map((schedule) => ({
    key: String(schedule.id),
    title: schedule.subcontractor_name,
    subtitle: joinSubtitle(schedule.project_name),
    to: "/app/subcontractors",
  }));
}

export function calendarRows(agenda: Pick<CalendarRange, "calendar_events"> | undefined): WidgetRow[] {
  return (agenda?.calendar_events ?? []).map((event, index) => ({
    key: `${event.id}:${index}`,
    title: event.title,
    subtitle: joinSubtitle(event.start_time, event.project_name),
    tone: event.is_completed ? "complete" : null,
    to: "/app/calendar",
  }));
}

export const FOCUS_LIMIT = 6;

/** A calendar date as short month and day in the user's locale, read as a local date. */
function shortMonthDay(date: string, locale?: string): string {
  const [year, month, day] = date.split("-").map(Number);
  const local = new Date(year, month - 1, day);
  if (Number.isNaN(local.getTime())) return date;
  return dateFormatter(locale, { month: "short", day: "numeric" }).format(local);
}

type PriorityItem = Pick<CommandCenterItem, "id" | "section" | "title" | "due_on" | "description">;

export function commandCenterPriorities(items: readonly PriorityItem[] | undefined, locale?: string) {
  const list = items ?? [];
  const focus = list.filter((item) => item.section === "today").slice(0, FOCUS_LIMIT);
  const waiting = list.filter((item) => item.section === "waiting").length;
  const tiles: MetricTile[] = [
    { label: "Focus", value: String(focus.length) },
    { label: "Waiting", value: String(waiting) },
  ];
  const rows: WidgetRow[] = focus.map((item) => ({
    key: String(item.id),
    title: item.title,
    subtitle: joinSubtitle("Focus", item.due_on ? `Due ${shortMonthDay(item.due_on, locale)}` : null, item.description),
    to: "/app/command-center",
  }));
  return { tiles, rows };
}

/** Hours printed without decimals when whole, else with one (a tie at the half rounds up). */
function formatRemainingHours(hours: number): string {
  return Number.isInteger(hours) ? String(hours) : formatHourNumber(Math.round(hours * 10) / 10);
}

type EstimateItem = Pick<ProjectItem, "project_id" | "category" | "is_completed" | "estimated_hours">;

/**
 * The open task hours of each project. Kept per answer: the dashboard asks on
 * every visit, and at a large business the items run to tens of thousands.
 */
const openTaskHours = weakMemo((items: readonly EstimateItem[]): ReadonlyMap<number, number> => {
  const open = new Map<number, number>();
  for (const item of items) {
    if (item.project_id === null || item.project_id === undefined) continue;
    if (item.category !== "project_tasks" || item.is_completed) continue;
    const hours = readHours(item.estimated_hours);
    if (hours === null) continue;
    open.set(item.project_id, (open.get(item.project_id) ?? 0) + hours);
  }
  return open;
});
const NO_HOURS: ReadonlyMap<number, number> = new Map();

/** The project with the most open task hours, first in list order on a tie; "Unavailable" without one. */
export function largestRemainingEstimate(
  projects: readonly Pick<Project, "id" | "name">[] | undefined,
  items: readonly EstimateItem[] | undefined,
): string {
  const open = items ? openTaskHours(items) : NO_HOURS;
  let best: { name: string; hours: number } | null = null;
  for (const project of projects ?? []) {
    const hours = open.get(project.id) ?? 0;
    if (hours > 0 && (best === null || hours > best.hours)) best = { name: project.name, hours };
  }
  return best ? `${best.name}: ${formatRemainingHours(best.hours)} hrs` : "Unavailable";
}

export function laborTiles(
  summary: IntelligenceSummary | undefined,
  projects: readonly Pick<Project, "id" | "name">[] | undefined,
  items: readonly EstimateItem[] | undefined,
): MetricTile[] {
  const accuracy = summary?.estimate_intelligence?.items?.find((item) => item.title === "Average Labor Accuracy");
  const missing = (summary?.upcoming_risks?.items ?? []).filter((item) =>
    String(item.title ?? "")
      .toLowerCase()
      .includes("no estimates"),
  ).length;
  return [
    { label: "Average Labor Accuracy", value: accuracy?.value ?? "Unavailable" },
    { label: "Projects Missing Estimates", value: String(missing) },
    { label: "Largest Remaining Estimate", value: largestRemainingEstimate(projects, items) },
  ];
}

export const RISK_LIMIT = 8;

/** The first risks; an address that is not a path of this interface opens the intelligence page. */
export function riskRows(summary: IntelligenceSummary | undefined): WidgetRow[] {
  return (summary?.upcoming_risks?.items ?? []).slice(0, RISK_LIMIT).map((item, index) => ({
    key: `${item.id}:${index}`,
    title: item.title,
    subtitle: joinSubtitle(item.subtitle, item.value, item.business_name),
    tone: item.tone ?? null,
    to: inAppPath(item.url) ?? "/app/intelligence",
  }));
}
