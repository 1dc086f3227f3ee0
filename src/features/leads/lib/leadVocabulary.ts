/** The words of the pipeline: activity types, system entries, outcomes, follow-up choices and statuses. */

export const LEAD_ACTIVITY_TYPES = [
  { value: "phone_call", label: "Phone Call" },
  { value: "email", label: "Email" },
  { value: "text_message", label: "Text Message" },
  { value: "meeting", label: "Meeting" },
  { value: "site_visit", label: "Site Visit" },
  { value: "showing", label: "Showing" },
  { value: "open_house", label: "Open House" },
  { value: "estimate_sent", label: "Estimate Sent" },
  { value: "listing_information_sent", label: "Listing Information Sent" },
  { value: "offer_submitted", label: "Offer Submitted" },
  { value: "inspection", label: "Inspection" },
  { value: "appraisal", label: "Appraisal" },
  { value: "closing", label: "Closing" },
  { value: "payment", label: "Payment" },
  { value: "other", label: "Other" },
] as const;

/** The types that can carry an appointment, and the only ones edited afterwards. */
export const SCHEDULABLE_ACTIVITY_TYPES: ReadonlySet<string> = new Set([
  "meeting",
  "site_visit",
  "showing",
  "open_house",
  "inspection",
  "appraisal",
  "closing",
]);

export const SYSTEM_ACTIVITY_LABELS: Readonly<Record<string, string>> = {
  follow_up_updated: "Follow-Up Updated",
  status_updated: "Status Updated",
  lead_archived: "Lead Archived",
  lead_restored: "Lead Restored",
};

export const LEAD_OUTCOME_CHOICES = [
  "Spoke with customer",
  "Left voicemail",
  "Sent information",
  "Waiting on customer",
  "Appointment scheduled",
  "Follow-up required",
  "Sold or won",
  "Lost",
] as const;

export type FollowUpChoice = "tomorrow" | "3_days" | "1_week" | "2_weeks" | "custom" | "none";

/** Quick follow-up choices; `days` from today, or null (a custom date, or none). */
export const FOLLOW_UP_CHOICES: ReadonlyArray<{ value: FollowUpChoice; label: string; days: number | null }> = [
  { value: "tomorrow", label: "Tomorrow", days: 1 },
  { value: "3_days", label: "3 Days", days: 3 },
  { value: "1_week", label: "1 Week", days: 7 },
  { value: "2_weeks", label: "2 Weeks", days: 14 },
  { value: "custom", label: "Custom Date", days: null },
  { value: "none", label: "No Follow-Up", days: null },
];

/** The statuses a user chooses; "converted" is the service's alone. */
export const CHOOSABLE_LEAD_STATUSES = [
  { value: "active", label: "Active" },
  { value: "waiting", label: "Waiting" },
  { value: "lost", label: "Lost" },
] as const;

/** Each word capitalised: "site visit" → "Site Visit". */
export function capitalizeWords(text: string): string {
  return text.replace(/(^|\s)(\S)/g, (_, space: string, letter: string) => space + letter.toUpperCase());
}

/** The timeline label of an activity type: the user types, the system entries, else the type itself in words. */
export function activityTypeLabel(type: string): string {
  const known = LEAD_ACTIVITY_TYPES.find((entry) => entry.value === type)?.label ?? SYSTEM_ACTIVITY_LABELS[type];
  return capitalizeWords(known ?? type.replace(/_/g, " "));
}
