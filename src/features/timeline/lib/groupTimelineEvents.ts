import { addDays, dateInZone, daysBetween, startOfWeek } from "@/lib/dates";
import type { TimelineEvent } from "../api/timelineApi";
import { categoryCount } from "./timelineLabels";

export interface TimelineDay {
  key: string;
  label: string;
  summary: string;
  events: TimelineEvent[];
}

export interface TimelinePeriod {
  key: string;
  label: string;
  count: number;
  days: TimelineDay[];
}

const MONDAY = 1;

/** Newest first: `occurred_at` as text, then the higher id. */
export function compareNewestFirst(a: TimelineEvent, b: TimelineEvent): number {
  if (a.occurred_at !== b.occurred_at) return a.occurred_at < b.occurred_at ? 1 : -1;
  return b.id - a.id;
}

export interface GroupingFormats {
  day: Intl.DateTimeFormat;
  month: Intl.DateTimeFormat;
}

const DEFAULT_FORMATS: GroupingFormats = {
  day: new Intl.DateTimeFormat(undefined, { month: "long", day: "numeric", year: "numeric" }),
  month: new Intl.DateTimeFormat(undefined, { month: "long", year: "numeric" }),
};

/** "1 note added · 3 tasks completed": counts per category in order of first appearance. */
export function daySummary(events: readonly TimelineEvent[]): string {
  const counts = new Map<string, number>();
  for (const event of events) counts.set(event.category, (counts.get(event.category) ?? 0) + 1);
  return [...counts].map(([category, count]) => categoryCount(category, count)).join(" · ");
}

/**
 * The events of every loaded page in periods (today, yesterday, this week,
 * last week, then months) and local days, newest first.
 */
export function groupTimelineEvents(
  events: readonly TimelineEvent[],
  now: Date = new Date(),
  formats: GroupingFormats = DEFAULT_FORMATS,
): TimelinePeriod[] {
  // Days are the device's local calendar dates, counted on the dates alone.
  const today = dateInZone(now);
  const thisMonday = startOfWeek(today, MONDAY);
  const lastMonday = addDays(thisMonday, -7);
  const periods = new Map<string, TimelinePeriod & { dayIndex: Map<string, TimelineDay> }>();

  for (const event of [...events].sort(compareNewestFirst)) {
    const at = new Date(event.occurred_at);
    if (Number.isNaN(at.getTime())) continue;
    const dayKey = dateInZone(at);
    const days = daysBetween(dayKey, today);
    let key: string;
    let label: string;
    if (days === 0) [key, label] = ["today", "Today"];
    else if (days === 1) [key, label] = ["yesterday", "Yesterday"];
    else if (dayKey >= thisMonday) [key, label] = ["this-week", "This Week"];
    else if (dayKey >= lastMonday) [key, label] = ["last-week", "Last Week"];
    else [key, label] = [dayKey.slice(0, 7), formats.month.format(at)];

    let period = periods.get(key);
    if (!period) {
      period = { key, label, count: 0, days: [], dayIndex: new Map() };
      periods.set(key, period);
    }
    let day = period.dayIndex.get(dayKey);
    if (!day) {
      day = { key: dayKey, label: formats.day.format(at), summary: "", events: [] };
      period.dayIndex.set(dayKey, day);
      period.days.push(day);
    }
    day.events.push(event);
    period.count += 1;
  }

  return [...periods.values()].map(({ dayIndex: _index, ...period }) => ({
    ...period,
    days: period.days.map((day) => ({ ...day, summary: daySummary(day.events) })),
  }));
}
