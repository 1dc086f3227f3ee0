/**
 * A reminder link (`?reminderId=` from a notification): its day is shown, and
 * its event opened when it is an event's. It applies once per location entry;
 * opening it again in a new navigation applies it again.
 */
import { useEffect, useRef } from "react";
import { useLocation, useSearchParams } from "react-router";
import { useCalendarReminder, type CalendarReminderTarget } from "@/records/calendar";

export function useReminderLink(apply: (target: CalendarReminderTarget) => void) {
  const location = useLocation();
  const [searchParams] = useSearchParams();
  const reminderId = searchParams.get("reminderId");
  const reminder = useCalendarReminder(reminderId ?? "", { enabled: Boolean(reminderId) });
  const latestApply = useRef(apply);
  latestApply.current = apply;
  const handledReminder = useRef<string | null>(null);
  useEffect(() => {
    if (!reminderId || !reminder.data) return;
    const pair = `${reminderId}\u0000${location.key}`;
    if (handledReminder.current === pair) return;
    handledReminder.current = pair;
    latestApply.current(reminder.data);
  }, [reminderId, reminder.data, location.key]);
  /** The link names a reminder this account cannot open. */
  const unavailable = Boolean(reminderId) && reminder.isError;
  return { unavailable };
}
