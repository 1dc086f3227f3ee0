/** The texts of a timeline entry's appointment. */
import type { LeadActivity } from "@/records/leads";
import { formatLongDate } from "./leadDates";

let timeOfDayFormat: Intl.DateTimeFormat | null = null;

/** A time of day "HH:MM[:SS]" in the user's locale: hours numeric, minutes two digits. */
export function formatTimeOfDay(time: string): string {
  const [hours, minutes] = time.split(":").map(Number);
  timeOfDayFormat ??= new Intl.DateTimeFormat(undefined, { hour: "numeric", minute: "2-digit" });
  return timeOfDayFormat.format(new Date(2000, 0, 1, hours, minutes));
}

export function appointmentSummary(
  activity: Pick<LeadActivity, "appointment_date" | "appointment_start_time" | "appointment_end_time" | "appointment_timezone">,
): string {
  const date = formatLongDate(activity.appointment_date ?? "");
  const { appointment_start_time: start, appointment_end_time: end, appointment_timezone: zone } = activity;
  if (!start || !end) return `${date} · All day`;
  const times = `${date} · ${formatTimeOfDay(start)}–${formatTimeOfDay(end)}`;
  return zone ? `${times} · ${zone.replace(/_/g, " ")}` : times;
}

/** "Active" for "active", "None" for no status. */
export function statusWord(status: string | null): string {
  if (!status) return "None";
  return status.charAt(0).toUpperCase() + status.slice(1);
}
