/**
 * The bodies the page sends: a capture, an edit, a completion and the create
 * that restores a deleted item; and the values a capture form and an item
 * editor start from.
 */
import { isBlankText } from "@/lib/blankText";
import {
  recurrenceTypeForGroup,
  type CommandCenterItem,
  type CommandCenterScope,
  type CreateCommandCenterItemBody,
  type ItemEditBody,
  type RecurrenceFields,
  type RecurrenceSchedule,
  type RecurrenceType,
} from "@/records/commandCenter";
import { scheduleForFrequency } from "./recurrenceSchedule";

const RECURRING = "recurring";

/** What a capture form or an item editor holds. */
export interface ItemDraft {
  title: string;
  description: string;
  frequency: RecurrenceType;
  schedule: RecurrenceSchedule;
  anchorDate: string;
}

/** A capture form's contents, with the anchor date it was given by default. */
export interface CaptureEntry extends ItemDraft {
  defaultAnchor: string;
}

/** An empty capture entry: a daily schedule from today's date. */
export function emptyCaptureEntry(today: string): CaptureEntry {
  return {
    title: "",
    description: "",
    frequency: "daily",
    schedule: scheduleForFrequency("daily", today),
    anchorDate: today,
    defaultAnchor: today,
  };
}

/**
 * The entry after a capture: title and details emptied, the schedule kept.
 * A schedule still as it was built from a default anchor date of an earlier
 * day starts again from today, so a page left open past midnight does not
 * anchor new procedures on yesterday.
 */
export function entryAfterCapture(entry: CaptureEntry, today: string): CaptureEntry {
  const emptied = { ...entry, title: "", description: "" };
  const untouched =
    entry.anchorDate === entry.defaultAnchor &&
    JSON.stringify(entry.schedule) === JSON.stringify(scheduleForFrequency(entry.frequency, entry.anchorDate));
  if (!untouched || today === entry.anchorDate) return emptied;
  return { ...emptied, anchorDate: today, defaultAnchor: today, schedule: scheduleForFrequency(entry.frequency, today) };
}

/** The draft with another frequency: the schedule rebuilt from it, keeping what still fits. */
export function withFrequency<T extends ItemDraft>(draft: T, frequency: RecurrenceType): T {
  return { ...draft, frequency, schedule: scheduleForFrequency(frequency, draft.anchorDate, draft.schedule) };
}

/** The draft with another anchor date; fields already set keep their values. */
export function withAnchorDate<T extends ItemDraft>(draft: T, anchorDate: string): T {
  return { ...draft, anchorDate, schedule: scheduleForFrequency(draft.frequency, anchorDate, draft.schedule) };
}

function recurrenceFields(section: string, draft: ItemDraft): RecurrenceFields {
  if (section !== RECURRING) {
    return { procedure_group: null, recurrence_type: null, recurrence_schedule: null, recurrence_anchor_on: null };
  }
  return {
    procedure_group: draft.frequency,
    recurrence_type: draft.frequency,
    recurrence_schedule: draft.schedule,
    recurrence_anchor_on: draft.anchorDate,
  };
}

function blankToNull(text: string): string | null {
  const trimmed = text.trim();
  return trimmed === "" ? null : trimmed;
}

/** The create of a capture; null when the title is blank. */
export function captureBody(scope: CommandCenterScope, section: string, entry: ItemDraft): CreateCommandCenterItemBody | null {
  const title = entry.title.trim();
  if (isBlankText(title) || scope === "all") return null;
  const personal = scope === "personal";
  return {
    business_id: personal ? null : scope,
    personal,
    section,
    title,
    description: blankToNull(entry.description),
    ...recurrenceFields(section, entry),
  };
}

/** The editor's starting values for an item. */
export function editorDraft(item: CommandCenterItem, defaultAnchor: string): ItemDraft {
  const frequency =
    (item.recurrence_type as RecurrenceType | null | undefined) || recurrenceTypeForGroup(item.procedure_group) || "custom";
  const anchorDate = item.recurrence_anchor_on || item.due_on || defaultAnchor;
  return {
    title: item.title,
    description: item.description ?? "",
    frequency,
    anchorDate,
    schedule: item.recurrence_schedule ?? scheduleForFrequency(frequency, anchorDate),
  };
}

export function editBody(item: Pick<CommandCenterItem, "section">, draft: ItemDraft): ItemEditBody {
  return { title: draft.title.trim(), description: blankToNull(draft.description), ...recurrenceFields(item.section, draft) };
}

/** The create that brings a deleted item back as a new record. */
export function restoreBody(item: CommandCenterItem): CreateCommandCenterItemBody {
  return {
    business_id: item.business_id,
    personal: item.business_id === null,
    section: item.section,
    title: item.title,
    description: item.description,
    procedure_group: item.procedure_group ?? null,
    recurrence_type: item.recurrence_type ?? null,
    recurrence_schedule: item.recurrence_schedule ?? null,
    recurrence_anchor_on: item.recurrence_anchor_on ?? null,
    due_on: item.due_on,
    is_completed: item.is_completed,
  };
}

/** Whether the item is a lead's follow-up, edited on the leads page. */
export function isLeadItem(item: Pick<CommandCenterItem, "source_type">): boolean {
  return item.source_type === "lead";
}

/** The leads page address that opens the lead's editor. */
export function leadEditorPath(leadId: number): string {
  return `/app/leads?${new URLSearchParams({ leadId: String(leadId), edit: "1" })}`;
}
