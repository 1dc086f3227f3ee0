/**
 * What each week row of the month or week grid holds: its day cells' own items
 * (single-day events and lead follow-ups) and its multi-day event bars. Worked
 * out in one pass over the range's answer, so a crowded range costs the same
 * whether the grid shows one week or six.
 */
import type { CalendarEvent, CalendarLeadFollowUp, CalendarRange } from "@/records/calendar";
import { groupBy } from "@/lib/groupBy";
import { isMultiDayEvent, layoutEventBars, type EventBar } from "./calendarLayout";

export interface DayItems {
  events: readonly CalendarEvent[];
  leads: readonly CalendarLeadFollowUp[];
}

export interface GridRowItems {
  eventBars: EventBar[];
  dayItems: DayItems[];
}

const NO_ITEMS: readonly never[] = [];

/** Each row's items, in the answer's order within a day. `rows` are the grid's weeks of ISO dates. */
export function gridRowItems(data: CalendarRange | undefined, rows: readonly (readonly string[])[]): GridRowItems[] {
  const events = data?.calendar_events ?? [];
  // A single-day event sits in its day's cell; one that ends before it starts is shown nowhere.
  const cellEvents = groupBy(events, (event) => (event.end_date === event.start_date ? event.start_date : undefined));
  const leads = groupBy(data?.lead_follow_ups ?? [], (followUp) => followUp.due_on);
  const multiDay = events.filter(isMultiDayEvent);
  return rows.map((days) => ({
    eventBars: layoutEventBars(multiDay, days),
    dayItems: days.map((day) => ({ events: cellEvents.get(day) ?? NO_ITEMS, leads: leads.get(day) ?? NO_ITEMS })),
  }));
}
