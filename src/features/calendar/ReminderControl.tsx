// Public path of the reminder control of the event editor, also offered by the lead follow-ups.
export { ReminderControl, REMINDER_MINUTE_OPTIONS, reminderLabel, reminderMinuteChoices } from "./reminders/ReminderControl";
export type { ReminderControlProps } from "./reminders/ReminderControl";
