/** The workspace and project filters of the calendar page and the business context of a new event. */
import type { Business, BusinessList } from "@/records/businesses";
import type { CalendarEventInput, CalendarRange } from "@/records/calendar";
import { DEFAULT_EVENT_COLOR } from "./calendarColors";

/** undefined: no choice stored; null: every workspace; list: "personal" and "business:<id>". */
export type WorkspaceChoice = string[] | null | undefined;

interface ProjectOwner {
  id: number;
  business_id: number | null;
}

export function isPositiveId(value: unknown): value is number {
  return typeof value === "number" && Number.isInteger(value) && value > 0;
}

export function listedBusinesses(businesses: BusinessList | undefined): Business[] {
  return (businesses?.businesses ?? []).filter((business) => business.is_personal !== true);
}

export function personalBusinessId(businesses: BusinessList | undefined): number | null {
  return businesses?.businesses.find((business) => business.is_personal === true)?.id ?? null;
}

export function resolveDefaultBusinessId(businesses: BusinessList | undefined): number | null {
  if (!businesses) return null;
  if (isPositiveId(businesses.primary_business_id)) return businesses.primary_business_id;
  const first = listedBusinesses(businesses)[0]?.id;
  return isPositiveId(first) ? first : null;
}

/** The workspaces shown when the user has made no choice: the primary workspace, else all. */
export function effectiveWorkspaces(choice: WorkspaceChoice, businesses: BusinessList | undefined): string[] | null {
  if (choice !== undefined) return choice;
  if (!businesses) return ["personal"];
  const primary = businesses.primary_business_id;
  if (!isPositiveId(primary)) return null;
  return primary === personalBusinessId(businesses) ? ["personal"] : [`business:${primary}`];
}

/** A stored choice without the entries of workspaces the user no longer has; the same list when nothing goes. */
export function pruneWorkspaces(choice: string[], businesses: BusinessList): string[] {
  const known = new Set(["personal", ...listedBusinesses(businesses).map((business) => `business:${business.id}`)]);
  const kept = choice.filter((entry) => known.has(entry));
  return kept.length === choice.length ? choice : kept;
}

export function filterCalendarRange(
  range: CalendarRange | undefined,
  workspaces: string[] | null,
  projects: string[] | null,
  projectList: readonly ProjectOwner[],
  personalId: number | null,
): CalendarRange | undefined {
  if (!range || (workspaces === null && projects === null)) return range;
  const businessPasses = (businessId: number | null | undefined) =>
    workspaces === null ||
    (businessId !== null && businessId !== undefined && businessId === personalId && workspaces.includes("personal")) ||
    workspaces.includes(`business:${businessId}`);
  const projectPasses = (projectId: number | null | undefined) =>
    projectId === null || projectId === undefined || projects === null || projects.includes(String(projectId));
  const ownerOf = new Map<number, number | null>();
  for (const project of projectList) ownerOf.set(project.id, project.business_id);
  for (const project of [...range.projects, ...range.recently_completed_projects]) ownerOf.set(project.id, project.business_id);
  const projectRecordPasses = (project: ProjectOwner) => businessPasses(project.business_id) && projectPasses(project.id);
  return {
    ...range,
    projects: range.projects.filter(projectRecordPasses),
    recently_completed_projects: range.recently_completed_projects.filter(projectRecordPasses),
    calendar_events: range.calendar_events.filter((event) => {
      const workspaceOk =
        event.category === "personal"
          ? workspaces === null || workspaces.includes("personal")
          : businessPasses(event.business_id);
      return workspaceOk && projectPasses(event.project_id);
    }),
    project_tasks: range.project_tasks.filter((task) => {
      if (!projectPasses(task.project_id)) return false;
      if (workspaces === null) return true;
      return ownerOf.has(task.project_id) && businessPasses(ownerOf.get(task.project_id));
    }),
    equipment_reservations: range.equipment_reservations.filter(
      (reservation) => businessPasses(reservation.business_id) && projectPasses(reservation.project_id),
    ),
    subcontractor_schedules: range.subcontractor_schedules.filter(
      (schedule) => businessPasses(schedule.business_id) && projectPasses(schedule.project_id),
    ),
    lead_follow_ups: range.lead_follow_ups.filter((followUp) => businessPasses(followUp.business_id)),
  };
}

/** The body of an event with its business context settled; null when no business can own it. */
export function normalizeEventBusiness(body: CalendarEventInput, defaultBusinessId: number | null): CalendarEventInput | null {
  if (body.category === "personal") {
    return { ...body, business_id: null, project_id: null, personal_color: body.personal_color || DEFAULT_EVENT_COLOR };
  }
  const businessId = isPositiveId(body.business_id) ? body.business_id : defaultBusinessId;
  if (!isPositiveId(businessId)) return null;
  return { ...body, category: "business", business_id: businessId, personal_color: null };
}
