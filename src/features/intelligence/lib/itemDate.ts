const SHORT_DATE = new Intl.DateTimeFormat(undefined, { month: "short", day: "numeric", year: "numeric" });

/** The day of an instant in the user's zone, as short month, day and year; null for a missing or unreadable instant. */
export function itemDate(instant: string | null | undefined, format: Intl.DateTimeFormat = SHORT_DATE): string | null {
  if (!instant) return null;
  const time = Date.parse(instant);
  return Number.isNaN(time) ? null : format.format(new Date(time));
}
