import { formatCalendarDate } from "@/lib/calendarDate";

// A long list formats the same few dates over and over; a formatter is costly to build.
const texts = new Map<string, string>();

/** The display text of a calendar date, formatted once per date. */
export function calendarDateText(date: string): string {
  let text = texts.get(date);
  if (text === undefined) {
    text = formatCalendarDate(date);
    texts.set(date, text);
  }
  return text;
}
