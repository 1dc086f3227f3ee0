/** The reminder choices and how a number of minutes before an item is named. */

export const REMINDER_MINUTE_OPTIONS: readonly number[] = [0, 5, 10, 15, 30, 60, 120, 1440, 10080];

/** The fixed choices, plus a stored value that is not among them, ascending. */
export function reminderMinuteChoices(current: number | null): number[] {
  if (current === null || REMINDER_MINUTE_OPTIONS.includes(current)) return [...REMINDER_MINUTE_OPTIONS];
  return [...REMINDER_MINUTE_OPTIONS, current].sort((a, b) => a - b);
}

export function reminderLabel(minutes: number): string {
  if (minutes === 0) return "At event time";
  if (minutes === 1440) return "1 day before";
  if (minutes === 10080) return "1 week before";
  if (minutes === 60) return "1 hour before";
  if (minutes >= 120 && minutes % 60 === 0) return `${minutes / 60} hours before`;
  if (minutes === 1) return "1 minute before";
  return `${minutes} minutes before`;
}
