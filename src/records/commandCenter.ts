/**
 * The command center's road to the service: the item and series lists of a
 * workspace scope, the item writes, the section order and the schedule
 * preview, with the records they carry and their query keys. The leads page
 * reads every workspace's items to know which lead follow-ups are still open.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { QueryReaderOptions } from "@/lib/queryReader";

/** "all": every workspace; "personal": the user's own; a number: one business. */
export type CommandCenterScope = "all" | "personal" | number;

export type CommandCenterSectionId = "today" | "waiting" | "triggers" | "recurring" | "inbox";

export type RecurrenceType = "daily" | "weekly" | "biweekly" | "monthly" | "quarterly" | "yearly" | "custom";

/** The older group values some records still carry besides the frequencies. */
export type ProcedureGroupValue = RecurrenceType | "friday" | "first_of_month" | "general";

export type RecurrenceUnit = "day" | "week" | "month" | "year";

export interface RecurrenceSchedule {
  /** 1 to 100. */
  interval: number;
  unit: RecurrenceUnit;
  /** 0 Monday to 6 Sunday, ascending; non-empty exactly for the week unit. */
  weekdays: number[];
  day_mode: "day_of_month" | "last_day";
  /** 1 to 31 for the month and year units, else null. */
  month_day: number | null;
  /** 1 to 12 for the year unit, else null. */
  month: number | null;
  missing_day_policy: "last_day" | "skip";
}

export interface CommandCenterItem {
  id: number;
  business_id: number | null;
  section: string;
  title: string;
  description: string | null;
  procedure_group?: string | null;
  recurrence_type?: string | null;
  recurrence_schedule?: RecurrenceSchedule | null;
  recurrence_anchor_on?: string | null;
  /** The service's one-line description of the schedule, shown unchanged. */
  recurrence_summary?: string | null;
  /** A legacy Custom schedule that cannot generate another occurrence until edited. */
  recurrence_needs_repair?: boolean;
  due_on: string | null;
  last_completed_on?: string | null;
  is_completed: boolean;
  position: number;
  /** "lead" for an item the service keeps for a lead's follow-up. */
  source_type: string | null;
  source_id: number | null;
}

/** The authoritative record of one operating procedure's repetition. */
export type RecurringSeries = Pick<
  CommandCenterItem,
  | "id"
  | "business_id"
  | "section"
  | "title"
  | "description"
  | "procedure_group"
  | "recurrence_type"
  | "recurrence_schedule"
  | "recurrence_anchor_on"
  | "recurrence_summary"
  | "recurrence_needs_repair"
  | "due_on"
  | "last_completed_on"
>;

export interface RecurrencePreview {
  preview: string;
  next_occurrence: string;
  upcoming_occurrences: string[];
}

/** The schedule fields of a write: all null outside Operating Procedures. */
export interface RecurrenceFields {
  procedure_group: string | null;
  recurrence_type: string | null;
  recurrence_schedule: RecurrenceSchedule | null;
  recurrence_anchor_on: string | null;
}

export interface CreateCommandCenterItemBody extends RecurrenceFields {
  business_id: number | null;
  /** True exactly when `business_id` is null. */
  personal: boolean;
  section: string;
  title: string;
  description: string | null;
  /** Sent only when a deleted item is restored. */
  due_on?: string | null;
  is_completed?: boolean;
}

export interface ItemEditBody extends RecurrenceFields {
  title: string;
  description: string | null;
}

export type UpdateCommandCenterItemBody = { is_completed: boolean } | ItemEditBody;

export type UpdateRecurringSeriesBody = ItemEditBody;

export interface RecurrencePreviewBody {
  recurrence_type: string;
  recurrence_schedule: RecurrenceSchedule;
  recurrence_anchor_on: string;
}

export const commandCenterKeys = {
  /** Prefix of the dashboard's key; the leads page refreshes it after its writes. */
  all: ["command-center"] as const,
  /** The dashboard's copy of every workspace's items. */
  dashboard: ["command-center", "all"] as const,
  items: ["command-center-items"] as const,
  itemsOf: (scope: CommandCenterScope) => ["command-center-items", scope] as const,
  series: ["command-center-recurring-series"] as const,
  seriesOf: (scope: CommandCenterScope) => ["command-center-recurring-series", scope] as const,
  preview: (body: RecurrencePreviewBody) =>
    [
      "operating-procedure-recurrence-preview",
      body.recurrence_type,
      body.recurrence_anchor_on,
      JSON.stringify(body.recurrence_schedule),
    ] as const,
};

function isBusinessId(scope: unknown): scope is number {
  return typeof scope === "number" && Number.isInteger(scope);
}

/** The query of a scope's item and series lists; empty for anything that is no scope. */
export function scopeQuery(scope: unknown): string {
  if (scope === "all") return "?all_businesses=true";
  if (scope === "personal") return "?personal=true";
  if (isBusinessId(scope)) return `?business_id=${scope}`;
  return "";
}

/** The query of a reorder: none for "all", which names no single workspace. */
export function reorderScopeQuery(scope: unknown): string {
  return scope === "all" ? "" : scopeQuery(scope);
}

/** Section id, then position, then id: the order every list is shown in. */
export function compareCommandCenterItems(
  a: Pick<CommandCenterItem, "section" | "position" | "id">,
  b: Pick<CommandCenterItem, "section" | "position" | "id">,
): number {
  if (a.section !== b.section) return a.section < b.section ? -1 : 1;
  return a.position - b.position || a.id - b.id;
}

const FIXED_FREQUENCIES: readonly string[] = ["daily", "weekly", "biweekly", "monthly", "quarterly", "yearly"];
const GROUP_FREQUENCY: Record<string, RecurrenceType> = {
  daily: "daily",
  weekly: "weekly",
  biweekly: "biweekly",
  monthly: "monthly",
  quarterly: "quarterly",
  yearly: "yearly",
  custom: "custom",
  friday: "weekly",
  first_of_month: "monthly",
  general: "custom",
};

/** The frequency a procedure group stands for; null for a value no record carries. */
export function recurrenceTypeForGroup(group: string | null | undefined): RecurrenceType | null {
  return (group && Object.hasOwn(GROUP_FREQUENCY, group) && GROUP_FREQUENCY[group]) || null;
}

/** The group an operating procedure is filed under. */
export function procedureGroupOf(item: Pick<CommandCenterItem, "procedure_group" | "recurrence_type">): string {
  if (typeof item.procedure_group === "string" && item.procedure_group !== "") return item.procedure_group;
  if (item.recurrence_type && FIXED_FREQUENCIES.includes(item.recurrence_type)) return item.recurrence_type;
  return "custom";
}

const ITEMS = "/command-center/items";
const SERIES = "/command-center/recurring-series";

function sendJson(path: string, method: string, body: unknown): Promise<unknown> {
  return apiRequest(path, { method, body: JSON.stringify(body) });
}

export function getCommandCenterItems(scope: CommandCenterScope): Promise<CommandCenterItem[]> {
  return apiRequest<CommandCenterItem[]>(`${ITEMS}${scopeQuery(scope)}`);
}

export function getRecurringSeries(scope: CommandCenterScope): Promise<RecurringSeries[]> {
  return apiRequest<RecurringSeries[]>(`${SERIES}${scopeQuery(scope)}`);
}

/** Answers the created item. */
export function createCommandCenterItem(body: CreateCommandCenterItemBody): Promise<CommandCenterItem> {
  return sendJson(ITEMS, "POST", body) as Promise<CommandCenterItem>;
}

export async function updateCommandCenterItem(itemId: number, body: UpdateCommandCenterItemBody): Promise<void> {
  await sendJson(`${ITEMS}/${itemId}`, "PATCH", body);
}

export async function updateRecurringSeries(seriesId: number, body: UpdateRecurringSeriesBody): Promise<void> {
  await sendJson(`${SERIES}/${seriesId}`, "PATCH", body);
}

export async function deleteCommandCenterItem(itemId: number): Promise<void> {
  await apiRequest(`${ITEMS}/${itemId}`, { method: "DELETE" });
}

export async function reorderCommandCenterSection(
  sectionId: string,
  itemIds: number[],
  scope: CommandCenterScope,
): Promise<void> {
  await sendJson(`/command-center/sections/${sectionId}/reorder${reorderScopeQuery(scope)}`, "POST", { item_ids: itemIds });
}

export async function moveCommandCenterItem(itemId: number, section: string, position: number): Promise<void> {
  await sendJson(`${ITEMS}/${itemId}/move`, "POST", { section, position });
}

export function previewRecurrence(body: RecurrencePreviewBody): Promise<RecurrencePreview> {
  return apiRequest<RecurrencePreview>("/command-center/recurrence/preview", {
    method: "POST",
    body: JSON.stringify(body),
  });
}

export const commandCenterApi = {
  getCommandCenterItems,
  getRecurringSeries,
  createCommandCenterItem,
  updateCommandCenterItem,
  updateRecurringSeries,
  deleteCommandCenterItem,
  reorderCommandCenterSection,
  moveCommandCenterItem,
  previewRecurrence,
};

export function commandCenterItemsQueryOptions(scope: CommandCenterScope) {
  return queryOptions({ queryKey: commandCenterKeys.itemsOf(scope), queryFn: () => getCommandCenterItems(scope) });
}

/** The dashboard's read of every workspace, under its own key. */
export function dashboardCommandCenterQueryOptions() {
  return queryOptions({ queryKey: commandCenterKeys.dashboard, queryFn: () => getCommandCenterItems("all") });
}

export function recurringSeriesQueryOptions(scope: CommandCenterScope) {
  return queryOptions({ queryKey: commandCenterKeys.seriesOf(scope), queryFn: () => getRecurringSeries(scope) });
}

export function recurrencePreviewQueryOptions(body: RecurrencePreviewBody) {
  return queryOptions({
    queryKey: commandCenterKeys.preview(body),
    queryFn: () => previewRecurrence(body),
    retry: false,
    staleTime: 30_000,
  });
}

export function useCommandCenterItems(
  scope: CommandCenterScope,
  options: QueryReaderOptions<CommandCenterItem[], ReturnType<typeof commandCenterKeys.itemsOf>> = {},
) {
  return useQuery({ ...commandCenterItemsQueryOptions(scope), ...options });
}

/** The service's preview of a schedule; read only while `enabled`. */
export function useRecurrencePreview(body: RecurrencePreviewBody, enabled: boolean) {
  return useQuery({ ...recurrencePreviewQueryOptions(body), enabled });
}

/** The recurring series of a workspace; read only while `enabled` (the series manager is open). */
export function useRecurringSeries(scope: CommandCenterScope, enabled: boolean) {
  return useQuery({ ...recurringSeriesQueryOptions(scope), enabled });
}
