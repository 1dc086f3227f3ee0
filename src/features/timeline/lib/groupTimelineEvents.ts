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

const DAY_MS = 86_400_000;

const pad = (value: number) => String(value).padStart(2, "0");
const localMidnight = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate());
const dayKeyOf = (date: Date) => `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
/** Whole days between two local midnights; rounding absorbs a daylight-saving hour. */
const daysBetween = (later: Date, earlier: Date) => Math.round((later.getTime() - earlier.getTime()) / DAY_MS);

/** Local midnight of the Monday that starts the week of `midnight`. */
function mondayOf(midnight: Date): Date {
  const back = (midnight.getDay() + 6) % 7;
  return new Date(midnight.getFullYear(), midnight.getMonth(), midnight.getDate() - back);
}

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
export function groupTimelineEvents(events: readonly TimelineEvent[], now: Date = new Date(), formats: GroupingFormats = DEFAULT_FORMATS): TimelinePeriod[] {
  const today = localMidnight(now);
  const thisMonday = mondayOf(today);
  const lastMonday = new Date(thisMonday.getFullYear(), thisMonday.getMonth(), thisMonday.getDate() - 7);
  const periods = new Map<string, TimelinePeriod & { dayIndex: Map<string, TimelineDay> }>();

  for (const event of [...events].sort(compareNewestFirst)) {
    const at = new Date(event.occurred_at);
    if (Number.isNaN(at.getTime())) continue;
    const midnight = localMidnight(at);
    const days = daysBetween(today, midnight);
    let key: string;
    let label: string;
    if (days === 0) [key, label] = ["today", "Today"];
    else if (days === 1) [key, label] = ["yesterday", "Yesterday"];
    else if (midnight >= thisMonday) [key, label] = ["this-week", "This Week"];
    else if (midnight >= lastMonday) [key, label] = ["last-week", "Last Week"];
    else [key, label] = [`${at.getFullYear()}-${pad(at.getMonth() + 1)}`, formats.month.format(at)];

    let period = periods.get(key);
    if (!period) {
      period = { key, label, count: 0, days: [], dayIndex: new Map() };
      periods.set(key, period);
    }
    const dayKey = dayKeyOf(at);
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
