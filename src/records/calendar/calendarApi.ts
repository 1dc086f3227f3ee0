/**
 * The calendar endpoints: ranges and the agenda, events and their export
 * records, equipment reservations, the two task-schedule moves and the
 * service-side Google and Microsoft connection. Each call is one apiRequest and
 * lets its ApiError pass unchanged.
 */
import { apiRequest } from "@/lib/api";
import type {
  CalendarEvent,
  CalendarEventChanges,
  CalendarEventExport,
  CalendarEventInput,
  CalendarExportProvider,
  CalendarProviderCalendar,
  CalendarProviderConnection,
  CalendarProviderWord,
  CalendarRange,
  EquipmentReservation,
  EquipmentReservationInput,
  ProviderDeleteResult,
  ProviderEventRequest,
  ProviderEventResult,
} from "./calendarRecords";

/** The record families of a calendar range answer, each a list once normalised. */
export const RANGE_FAMILIES = [
  "projects",
  "recently_completed_projects",
  "calendar_events",
  "project_tasks",
  "equipment_reservations",
  "subcontractor_schedules",
  "lead_follow_ups",
] as const;

/**
 * A range answer with every family a list: tasks and follow-ups that are not
 * lists become empty lists, missing families of the others read as empty.
 */
export function normalizeCalendarRange(answer: unknown): CalendarRange {
  const source = (answer && typeof answer === "object" ? answer : {}) as Record<string, unknown>;
  const missing = RANGE_FAMILIES.filter((family) => {
    const value = source[family];
    const mustBeList = family === "project_tasks" || family === "lead_follow_ups";
    return mustBeList ? !Array.isArray(value) : value === undefined || value === null;
  });
  // A whole answer is kept as it came, so that one read again unchanged is
  // recognised and handed back (lib/unchangedAnswers.ts).
  if (missing.length === 0) return source as unknown as CalendarRange;
  const range = { ...source } as Record<string, unknown>;
  for (const family of missing) range[family] = [];
  return range as unknown as CalendarRange;
}

const CURRENT_EXPORT_PROVIDERS: readonly string[] = ["apple", "google", "microsoft"];

/**
 * The export the event is synchronized through: the one with the latest
 * `exported_at` (texts compared by the locale, null as empty, so never-exported
 * records come last), the earlier on a tie; null without such exports.
 */
export function currentCalendarExport(event: Pick<CalendarEvent, "exports">): CalendarEventExport | null {
  let current: CalendarEventExport | null = null;
  for (const record of event.exports ?? []) {
    if (!CURRENT_EXPORT_PROVIDERS.includes(record.provider)) continue;
    if (current === null || (record.exported_at ?? "").localeCompare(current.exported_at ?? "") > 0) current = record;
  }
  return current;
}

/** The client's id of an event item: the occurrence id of a recurring one, else id:start:end. */
export function calendarEventKey(event: Pick<CalendarEvent, "id" | "start_date" | "end_date" | "occurrence">): string {
  if (event.occurrence?.is_recurring && event.occurrence.occurrence_id) return event.occurrence.occurrence_id;
  return `${event.id}:${event.start_date}:${event.end_date}`;
}

const json = (body: unknown) => JSON.stringify(body);

export async function getCalendarRange(start: string, end: string): Promise<CalendarRange> {
  const query = new URLSearchParams({ start, end });
  return normalizeCalendarRange(await apiRequest(`/calendar?${query}`));
}

export async function getCalendarAgenda(day: string): Promise<CalendarRange> {
  return normalizeCalendarRange(await apiRequest(`/calendar/agenda?${new URLSearchParams({ day })}`));
}

export function createEquipmentReservation(body: EquipmentReservationInput): Promise<EquipmentReservation> {
  return apiRequest<EquipmentReservation>("/calendar/equipment-reservations", { method: "POST", body: json(body) });
}

export function getEquipmentReservations(
  start?: string,
  businessId?: number,
  equipmentId?: number,
): Promise<EquipmentReservation[]> {
  const query = new URLSearchParams();
  if (start) query.set("start", start);
  if (businessId !== undefined && businessId !== null) query.set("business_id", String(businessId));
  if (equipmentId !== undefined && equipmentId !== null) query.set("equipment_id", String(equipmentId));
  const text = query.toString();
  return apiRequest<EquipmentReservation[]>(`/calendar/equipment-reservations${text ? `?${text}` : ""}`);
}

export async function deleteEquipmentReservation(reservationId: number): Promise<void> {
  await apiRequest(`/calendar/equipment-reservations/${reservationId}`, { method: "DELETE" });
}

export function createCalendarEvent(input: CalendarEventInput): Promise<CalendarEvent> {
  return apiRequest<CalendarEvent>("/calendar/events", { method: "POST", body: json(input) });
}

export function getCalendarEvent(eventId: number): Promise<CalendarEvent> {
  return apiRequest<CalendarEvent>(`/calendar/events/${eventId}`);
}

export function updateCalendarEvent(eventId: number, changes: CalendarEventChanges): Promise<CalendarEvent> {
  return apiRequest<CalendarEvent>(`/calendar/events/${eventId}`, { method: "PATCH", body: json(changes) });
}

/** Deletes the whole series. */
export async function deleteCalendarEvent(eventId: number): Promise<void> {
  await apiRequest(`/calendar/events/${eventId}`, { method: "DELETE" });
}

export async function moveTaskStart(taskId: number, start: string, confirm = false): Promise<void> {
  await apiRequest(`/field-notes/tasks/${taskId}/schedule`, {
    method: "PATCH",
    body: json({ scheduled_start: start, confirm_downstream_shift: confirm }),
  });
}

export async function moveTaskFinish(taskId: number, finish: string, confirm = false): Promise<void> {
  await apiRequest(`/field-notes/tasks/${taskId}/schedule`, {
    method: "PATCH",
    body: json({ scheduled_finish: finish, confirm_downstream_shift: confirm }),
  });
}

export async function upsertCalendarEventExport(
  eventId: number,
  provider: CalendarExportProvider,
  record: Omit<CalendarEventExport, "provider">,
): Promise<void> {
  const { provider: _provider, ...fields } = record as CalendarEventExport;
  await apiRequest(`/calendar/events/${eventId}/exports/${provider}`, { method: "PUT", body: json(fields) });
}

export async function deleteEventExport(eventId: number, provider: CalendarExportProvider): Promise<void> {
  await apiRequest(`/calendar/events/${eventId}/exports/${provider}`, { method: "DELETE" });
}

export function getProviderConnections(): Promise<CalendarProviderConnection[]> {
  return apiRequest<CalendarProviderConnection[]>("/calendar/synchronization/connections");
}

export function getProviderAuthorizationUrl(
  provider: CalendarProviderWord,
  client: string = "web",
): Promise<{ authorization_url: string }> {
  const query = client === "android" ? "?return_client=android" : "";
  return apiRequest(`/calendar/synchronization/${provider}/authorization-url${query}`);
}

export async function completeProviderConnection(provider: CalendarProviderWord, code: string, state: string): Promise<void> {
  await apiRequest(`/calendar/synchronization/${provider}/complete`, { method: "POST", body: json({ code, state }) });
}

export function getProviderCalendars(provider: CalendarProviderWord): Promise<CalendarProviderCalendar[]> {
  return apiRequest<CalendarProviderCalendar[]>(`/calendar/synchronization/${provider}/calendars`);
}

export function saveProviderEvent(
  provider: CalendarProviderWord,
  request: ProviderEventRequest,
  update: boolean,
): Promise<ProviderEventResult> {
  return apiRequest<ProviderEventResult>(`/calendar/synchronization/${provider}/events`, {
    method: update ? "PUT" : "POST",
    body: json(request),
  });
}

export function deleteProviderEvent(
  provider: CalendarProviderWord,
  externalEventId: string,
  calendarId: string | null,
): Promise<ProviderDeleteResult> {
  const query = calendarId ? `?calendar_id=${encodeURIComponent(calendarId)}` : "";
  return apiRequest<ProviderDeleteResult>(
    `/calendar/synchronization/${provider}/events/${encodeURIComponent(externalEventId)}${query}`,
    { method: "DELETE" },
  );
}
