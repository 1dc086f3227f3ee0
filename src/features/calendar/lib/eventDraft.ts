/**
 * The event editor's form: its defaults, the editing rules across fields
 * (category, business, start date), the validation and the request body.
 */
import { isBlankText } from "@/lib/blankText";
import type { Business } from "@/records/businesses";
import type { CalendarEvent, CalendarEventInput } from "@/records/calendar";
import { DEFAULT_EVENT_COLOR } from "./calendarColors";
import {
  changeStartDate,
  defaultRecurrenceForm,
  readRecurrenceRule,
  validateRecurrence,
  writeRecurrenceRule,
  type RecurrenceErrors,
  type RecurrenceForm,
  type StoredRecurrence,
} from "./recurrence";

export interface CalendarEventDraft {
  title: string;
  notes: string;
  category: "business" | "personal";
  /** Decimal id of the chosen business, empty for none. */
  business_id: string;
  start_date: string;
  end_date: string;
  all_day: boolean;
  /** HH:MM; kept while all_day is on so that turning it off brings them back. */
  start_time: string;
  end_time: string;
  timezone: string;
  personal_color: string;
  recurrence: RecurrenceForm;
  reminder_minutes: number | null;
  reminder_time: string;
}

export const DEFAULT_REMINDER_MINUTES = 15;
export const DEFAULT_REMINDER_TIME = "08:00";
export const TITLE_MAX = 255;
export const NOTES_MAX = 8000;

export function browserTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
  } catch {
    return "UTC";
  }
}

export interface DraftDefaultsInput {
  /** The day the panel was opened for. */
  date: string;
  /** The edited event, or the event to duplicate. */
  event?: CalendarEvent | null;
  businesses: readonly Business[];
  defaultBusinessId: number | null;
  personalColor: string;
}

function zoneOf(businesses: readonly Business[], id: number | null | undefined): string | undefined {
  if (id === null || id === undefined) return undefined;
  return businesses.find((business) => business.id === id)?.timezone || undefined;
}

export function defaultEventDraft({
  date,
  event,
  businesses,
  defaultBusinessId,
  personalColor,
}: DraftDefaultsInput): CalendarEventDraft {
  const defaultId = defaultBusinessId === null ? "" : String(defaultBusinessId);
  if (!event) {
    return {
      title: "",
      notes: "",
      category: "business",
      business_id: defaultId,
      start_date: date,
      end_date: date,
      all_day: true,
      start_time: "09:00",
      end_time: "10:00",
      timezone: zoneOf(businesses, defaultBusinessId) ?? browserTimeZone(),
      personal_color: personalColor,
      recurrence: defaultRecurrenceForm(date),
      reminder_minutes: DEFAULT_REMINDER_MINUTES,
      reminder_time: DEFAULT_REMINDER_TIME,
    };
  }
  const business = event.category === "business";
  return {
    title: event.title,
    notes: event.notes ?? "",
    category: event.category,
    business_id: business
      ? event.business_id !== null && event.business_id !== undefined
        ? String(event.business_id)
        : defaultId
      : "",
    start_date: event.start_date,
    end_date: event.end_date,
    all_day: event.all_day,
    start_time: event.start_time ? event.start_time.slice(0, 5) : "09:00",
    end_time: event.end_time ? event.end_time.slice(0, 5) : "10:00",
    timezone: event.timezone,
    personal_color: event.personal_color || personalColor,
    recurrence: readRecurrenceRule(event.recurrence_rule, event.start_date),
    reminder_minutes: event.reminder_minutes === undefined ? DEFAULT_REMINDER_MINUTES : event.reminder_minutes,
    reminder_time: event.reminder_time ?? DEFAULT_REMINDER_TIME,
  };
}

/** A new start date: the end date follows when it lay before, a weekly rule without weekdays takes the new day. */
export function changeDraftStartDate(draft: CalendarEventDraft, startDate: string): CalendarEventDraft {
  const endDate = draft.end_date && startDate && draft.end_date < startDate ? startDate : draft.end_date;
  return { ...draft, start_date: startDate, end_date: endDate, recurrence: changeStartDate(draft.recurrence, startDate) };
}

/** A chosen business: its id, and its time zone when it has one. */
export function chooseDraftBusiness(
  draft: CalendarEventDraft,
  businessId: string,
  businesses: readonly Business[],
): CalendarEventDraft {
  const zone = zoneOf(businesses, businessId === "" ? null : Number(businessId));
  return { ...draft, business_id: businessId, timezone: zone ?? draft.timezone };
}

export function switchDraftCategory(
  draft: CalendarEventDraft,
  category: "business" | "personal",
  businesses: readonly Business[],
  defaultBusinessId: number | null,
): CalendarEventDraft {
  if (category === "personal") {
    return { ...draft, category, business_id: "", personal_color: draft.personal_color || DEFAULT_EVENT_COLOR };
  }
  const known = (id: string) => businesses.some((business) => String(business.id) === id);
  const chosen = draft.business_id !== "" && known(draft.business_id) ? draft.business_id : "";
  const fallback = defaultBusinessId !== null ? String(defaultBusinessId) : businesses[0] ? String(businesses[0].id) : "";
  const businessId = chosen || fallback;
  const zone =
    zoneOf(businesses, businessId === "" ? null : Number(businessId)) ??
    zoneOf(businesses, defaultBusinessId) ??
    businesses[0]?.timezone ??
    draft.timezone;
  return { ...draft, category, business_id: businessId, timezone: zone || draft.timezone };
}

export interface DraftErrors extends RecurrenceErrors {
  title?: string;
  start_date?: string;
  end_date?: string;
  start_time?: string;
  end_time?: string;
  business_id?: string;
  personal_color?: string;
}

/** Every message beneath its field; empty when the form can be saved. Dates and times compare as texts. */
export function validateEventDraft(draft: CalendarEventDraft): DraftErrors {
  const errors: DraftErrors = {};
  if (isBlankText(draft.title)) errors.title = "Title is required.";
  if (!draft.start_date) errors.start_date = "Date is required.";
  if (!draft.end_date) errors.end_date = "End date is required.";
  else if (draft.start_date && draft.end_date < draft.start_date) errors.end_date = "End date cannot be before the start date.";
  if (!draft.all_day) {
    if (!draft.start_time) errors.start_time = "Start time is required.";
    if (!draft.end_time) errors.end_time = "End time is required.";
    else if (draft.start_time && draft.start_date === draft.end_date && draft.end_time <= draft.start_time) {
      errors.end_time = "End time must be after start time.";
    }
  }
  if (draft.category === "business" && draft.business_id === "") errors.business_id = "Business is required.";
  if (draft.category === "personal" && !draft.personal_color) errors.personal_color = "Personal color is required.";
  return { ...errors, ...validateRecurrence(draft.recurrence) };
}

export function hasDraftErrors(errors: DraftErrors): boolean {
  return Object.values(errors).some(Boolean);
}

/** The request body of a valid form; `stored` is the rule the form was read from, whose extra parts it keeps. */
export function eventDraftBody(draft: CalendarEventDraft, stored?: StoredRecurrence | null): CalendarEventInput {
  const notes = draft.notes.trim();
  return {
    reminder_minutes: draft.reminder_minutes === undefined ? DEFAULT_REMINDER_MINUTES : draft.reminder_minutes,
    reminder_time: draft.reminder_time || DEFAULT_REMINDER_TIME,
    category: draft.category,
    business_id: draft.category === "business" ? Number(draft.business_id) : null,
    project_id: null,
    title: draft.title.trim(),
    event_type: "general",
    start_date: draft.start_date,
    end_date: draft.end_date,
    all_day: draft.all_day,
    start_time: draft.all_day ? null : draft.start_time,
    end_time: draft.all_day ? null : draft.end_time,
    timezone: draft.timezone,
    personal_color: draft.category === "personal" ? draft.personal_color : null,
    recurrence_rule: writeRecurrenceRule(draft.recurrence, stored),
    notes: notes === "" ? null : notes,
  };
}
