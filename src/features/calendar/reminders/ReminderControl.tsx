/**
 * The reminder of a calendar event or a lead follow-up: minutes before the item
 * (or none) and, for items without a time, the time of day on the item's day.
 * The service sends the reminders; this control only reports every change.
 */
import { Field, formInputClass } from "@/components/form";
import { reminderLabel, reminderMinuteChoices } from "./reminderOptions";

export { REMINDER_MINUTE_OPTIONS, reminderLabel, reminderMinuteChoices } from "./reminderOptions";

export interface ReminderControlProps {
  /** Null: no reminder. */
  minutes: number | null;
  /** Time of day, at least HH:MM. */
  at: string;
  /** The item has no time (all-day events, follow-ups without a time). */
  untimed: boolean;
  onChange: (minutes: number | null, at: string) => void;
  className?: string;
}

export function ReminderControl({ minutes, at, untimed, onChange, className = formInputClass }: ReminderControlProps) {
  const value = minutes === null ? "off" : untimed ? "on" : String(minutes);
  const choose = (next: string) => onChange(next === "off" ? null : next === "on" ? 15 : Number(next), at);
  return (
    <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
      <Field label="Reminder">
        <select className={className} value={value} onChange={(event) => choose(event.target.value)}>
          <option value="off">Off</option>
          {untimed ? (
            <option value="on">On event day</option>
          ) : (
            reminderMinuteChoices(minutes).map((choice) => (
              <option key={choice} value={String(choice)}>
                {reminderLabel(choice)}
              </option>
            ))
          )}
        </select>
      </Field>
      {untimed && minutes !== null ? (
        <div>
          <Field label="Reminder Time">
            <input
              type="time"
              required
              className={className}
              value={at.slice(0, 5)}
              onChange={(event) => onChange(minutes, event.target.value)}
            />
          </Field>
          <p className="mt-1 text-xs text-graphite">Calendar timezone</p>
        </div>
      ) : null}
    </div>
  );
}
