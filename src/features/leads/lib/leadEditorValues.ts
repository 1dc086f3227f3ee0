/** The lead editor's values: where they start, when they can be saved, and the body they become. */
import { isBlankText } from "@/lib/blankText";
import type { BusinessList } from "@/records/businesses";
import type { Lead, LeadInput, LeadStatus } from "@/records/leads";

export interface LeadEditorValues {
  business_id: number;
  customer_name: string;
  project_name: string;
  phone: string;
  email: string;
  opportunity_description: string;
  notes: string;
  last_contact_date: string;
  next_follow_up_date: string;
  next_follow_up_time: string;
  calendar_reminder_minutes: number | null;
  calendar_reminder_time: string;
  status: LeadStatus;
}

const DEFAULT_REMINDER_MINUTES = 15;
const DEFAULT_REMINDER_TIME = "08:00";

/** A new lead's values; the workspace is filled from the business list (`defaultBusinessId`). */
export const NEW_LEAD_DEFAULTS: LeadEditorValues = {
  business_id: 0,
  customer_name: "",
  project_name: "",
  phone: "",
  email: "",
  opportunity_description: "",
  notes: "",
  last_contact_date: "",
  next_follow_up_date: "",
  next_follow_up_time: "",
  calendar_reminder_minutes: DEFAULT_REMINDER_MINUTES,
  calendar_reminder_time: DEFAULT_REMINDER_TIME,
  status: "active",
};

/** The primary business's id, else the first business's, else 0. */
export function defaultBusinessId(list: BusinessList | undefined): number {
  return list?.primary_business_id ?? list?.businesses[0]?.id ?? 0;
}

/** The editor's starting values for a lead. */
export function editorValuesOf(lead: Lead): LeadEditorValues {
  return {
    business_id: lead.business_id,
    customer_name: lead.customer_name,
    project_name: lead.project_name ?? "",
    phone: lead.phone ?? "",
    email: lead.email ?? "",
    opportunity_description: lead.opportunity_description ?? "",
    notes: lead.notes ?? "",
    last_contact_date: lead.last_contact_date ?? "",
    next_follow_up_date: lead.next_follow_up_date ?? "",
    next_follow_up_time: lead.next_follow_up_time?.slice(0, 5) ?? "",
    // An absent value is an older record's: the default reminder; null stays off.
    calendar_reminder_minutes:
      lead.calendar_reminder_minutes === undefined ? DEFAULT_REMINDER_MINUTES : lead.calendar_reminder_minutes,
    calendar_reminder_time: lead.calendar_reminder_time ?? DEFAULT_REMINDER_TIME,
    status: lead.status ?? "active",
  };
}

/** Save is offered once both names hold more than blanks. */
export function hasRequiredNames(values: LeadEditorValues): boolean {
  return !isBlankText(values.customer_name) && !isBlankText(values.project_name);
}

const optional = (text: string) => (text.trim() === "" ? null : text.trim());

/** The body of a save, or null while the values cannot be saved. */
export function leadBody(values: LeadEditorValues): LeadInput | null {
  if (!hasRequiredNames(values) || values.business_id === 0) return null;
  const followUpDate = optional(values.next_follow_up_date);
  return {
    business_id: values.business_id,
    customer_name: values.customer_name.trim(),
    project_name: values.project_name.trim(),
    phone: optional(values.phone),
    email: optional(values.email),
    opportunity_description: optional(values.opportunity_description),
    notes: optional(values.notes),
    last_contact_date: optional(values.last_contact_date),
    calendar_reminder_minutes: values.calendar_reminder_minutes,
    calendar_reminder_time: values.calendar_reminder_time,
    next_follow_up_date: followUpDate,
    // A time means nothing without its date.
    next_follow_up_time: values.next_follow_up_date.trim() === "" ? null : optional(values.next_follow_up_time),
    status: values.status,
  };
}
