/**
 * The checks and bodies of the two activity dialogs: logging an activity and
 * changing a scheduled one. A check gives the message to show, or null.
 */
import { dateInZone } from "@/lib/dates";
import type { AppointmentStatus, Lead, LeadActivity, LeadActivityInput, LeadActivityUpdate } from "@/records/leads";
import { followUpDateFromChoice } from "./leadDates";
import type { FollowUpChoice } from "./leadVocabulary";

export const CUSTOM_OUTCOME = "__custom__";

export interface LogActivityValues {
  activityType: string;
  /** A phrase of the list, CUSTOM_OUTCOME or empty. */
  outcome: string;
  customOutcome: string;
  note: string;
  updateFollowUp: boolean;
  followUpChoice: FollowUpChoice;
  customFollowUpDate: string;
  followUpTime: string;
  /** Empty: no status change. */
  status: "" | "active" | "waiting" | "lost";
  schedule: boolean;
  appointmentDate: string;
  startTime: string;
  endTime: string;
}

export function initialLogActivityValues(lead: Lead): LogActivityValues {
  return {
    activityType: "phone_call",
    outcome: "",
    customOutcome: "",
    note: "",
    updateFollowUp: false,
    followUpChoice: "none",
    customFollowUpDate: "",
    followUpTime: lead.next_follow_up_time?.slice(0, 5) ?? "",
    status: "",
    schedule: false,
    appointmentDate: "",
    startTime: "",
    endTime: "",
  };
}

/** The zone of the activity dialog: the lead's business's, else the primary business's, else UTC. */
export function activityTimeZone(leadBusinessZone: string | null | undefined, primaryZone: string | null | undefined): string {
  return leadBusinessZone || primaryZone || "UTC";
}

/** Start and end: both blank (all day), or both set with the end later. */
function timesProblem(start: string, end: string, messages: { one: string; order: string }): string | null {
  if (Boolean(start) !== Boolean(end)) return messages.one;
  if (start && end && end <= start) return messages.order;
  return null;
}

export function logActivityProblem(values: LogActivityValues): string | null {
  if (values.updateFollowUp && values.followUpChoice === "custom" && !values.customFollowUpDate)
    return "Choose a custom follow-up date.";
  if (!values.schedule) return null;
  if (!values.appointmentDate) return "Choose an appointment date.";
  return timesProblem(values.startTime, values.endTime, {
    one: "Choose both an appointment start and end time, or leave both blank for an all-day activity.",
    order: "Appointment end time must be after its start time.",
  });
}

const optional = (text: string) => (text.trim() === "" ? null : text.trim());

export function logActivityBody(
  lead: Lead,
  values: LogActivityValues,
  timeZone: string,
  now: Date = new Date(),
): LeadActivityInput {
  const converted = lead.status === "converted";
  const outcome = values.outcome === CUSTOM_OUTCOME ? optional(values.customOutcome) : optional(values.outcome);
  const body: LeadActivityInput = {
    activity_type: values.activityType,
    outcome,
    note: optional(values.note),
    activity_date: dateInZone(now),
    status: converted || values.status === "" ? null : values.status,
    add_to_calendar: values.schedule,
    appointment_date: values.schedule ? values.appointmentDate : null,
    appointment_start_time: values.schedule ? values.startTime : null,
    appointment_end_time: values.schedule ? values.endTime : null,
    appointment_timezone: timeZone,
  };
  if (!converted && values.updateFollowUp) {
    const date = followUpDateFromChoice(values.followUpChoice, values.customFollowUpDate, now);
    body.next_follow_up_date = date;
    body.next_follow_up_time = date && values.followUpTime ? values.followUpTime : null;
  }
  return body;
}

export interface EditActivityValues {
  activityType: string;
  status: AppointmentStatus;
  appointmentDate: string;
  startTime: string;
  endTime: string;
  note: string;
}

export function initialEditActivityValues(activity: LeadActivity): EditActivityValues {
  return {
    activityType: activity.activity_type,
    status: activity.appointment_status ?? "scheduled",
    appointmentDate: activity.appointment_date ?? "",
    startTime: activity.appointment_start_time?.slice(0, 5) ?? "",
    endTime: activity.appointment_end_time?.slice(0, 5) ?? "",
    note: activity.note ?? "",
  };
}

export function editActivityProblem(values: EditActivityValues): string | null {
  if (values.status === "scheduled" && !values.appointmentDate) return "Choose a scheduled date.";
  return timesProblem(values.startTime, values.endTime, {
    one: "Choose both a start and end time, or leave both blank for an all-day activity.",
    order: "Scheduled end time must be after its start time.",
  });
}

export function editActivityBody(activity: LeadActivity, values: EditActivityValues): LeadActivityUpdate {
  return {
    activity_type: values.activityType,
    note: optional(values.note),
    appointment_date: values.appointmentDate || null,
    appointment_start_time: values.startTime || null,
    appointment_end_time: values.endTime || null,
    // Times stay in the zone they were given in.
    appointment_timezone: activity.appointment_timezone || "UTC",
    appointment_status: values.status,
  };
}

export const CANCEL_ACTIVITY_BODY: LeadActivityUpdate = { appointment_status: "cancelled" };
