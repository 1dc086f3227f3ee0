/** The lead records as the service sends them, and the bodies the page sends. */

export type LeadStatus = "active" | "waiting" | "lost" | "converted";
export type AppointmentStatus = "scheduled" | "completed" | "cancelled";

export interface Lead {
  id: number;
  business_id: number;
  customer_name: string;
  project_name: string | null;
  phone: string | null;
  email: string | null;
  opportunity_description: string | null;
  notes: string | null;
  /** YYYY-MM-DD. */
  last_contact_date: string | null;
  next_follow_up_date: string | null;
  /** HH:MM or HH:MM:SS; the page uses the hours and minutes. */
  next_follow_up_time: string | null;
  status: LeadStatus;
  /** Non-null: archived. */
  archived_at: string | null;
  converted_project_id: number | null;
  /** Minutes before the follow-up; null: no reminder; absent on older records (read as 15). */
  calendar_reminder_minutes?: number | null;
  /** Reminder time of day for a follow-up without a time; "08:00" when null. */
  calendar_reminder_time: string | null;
}

export interface LeadActivity {
  id: number;
  lead_id: number | null;
  activity_type: string;
  outcome: string | null;
  note: string | null;
  occurred_at: string;
  actor_name: string;
  is_system: boolean;
  previous_status: LeadStatus | null;
  next_status: LeadStatus | null;
  appointment_status: AppointmentStatus | null;
  appointment_date: string | null;
  appointment_start_time: string | null;
  appointment_end_time: string | null;
  appointment_timezone: string | null;
  calendar_event_id: number | null;
  calendar_event_is_completed: boolean;
}

/** The body of a create and of an edit: always all thirteen fields. */
export interface LeadInput {
  business_id: number;
  customer_name: string;
  project_name: string;
  phone: string | null;
  email: string | null;
  opportunity_description: string | null;
  notes: string | null;
  last_contact_date: string | null;
  calendar_reminder_minutes: number | null;
  calendar_reminder_time: string;
  next_follow_up_date: string | null;
  next_follow_up_time: string | null;
  status: LeadStatus;
}

export interface LeadActivityInput {
  activity_type: string;
  outcome: string | null;
  note: string | null;
  activity_date: string;
  /** Present only when the follow-up is updated; null clears it. */
  next_follow_up_date?: string | null;
  next_follow_up_time?: string | null;
  status: "active" | "waiting" | "lost" | null;
  add_to_calendar: boolean;
  appointment_date: string | null;
  /** An empty text for an all-day appointment. */
  appointment_start_time: string | null;
  appointment_end_time: string | null;
  appointment_timezone: string;
}

export type LeadActivityUpdate =
  | {
      activity_type: string;
      note: string | null;
      appointment_date: string | null;
      appointment_start_time: string | null;
      appointment_end_time: string | null;
      appointment_timezone: string;
      appointment_status: AppointmentStatus;
    }
  | { appointment_status: "cancelled" };

export interface LoggedLeadActivity {
  lead: Lead;
  activity: LeadActivity;
}

export interface LeadsColor {
  /** #rrggbb. */
  color: string;
}
