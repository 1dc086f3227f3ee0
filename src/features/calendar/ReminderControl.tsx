/** The reminder control of the event editor and the lead follow-ups. */
export { ReminderControl, REMINDER_MINUTE_OPTIONS, reminderLabel, reminderMinuteChoices } from "./components/ReminderControl";
export type { ReminderControlProps } from "./components/ReminderControl";
