/** How the projects page writes progress figures and project dates. */
import { formatHourNumber } from "@/lib/taskHours";

export function formatWorkDaysLeft(days: number): string {
  if (days === 0) return "0 days";
  if (days < 1) return "<1 days";
  return `${formatHourNumber(days)} days`;
}

/** Whole percent, halves upward. */
export function formatProgressPercent(percent: number): string {
  return `${Math.round(percent)}%`;
}

const shortDateFormats = new Map<string, Intl.DateTimeFormat>();

/** The business date as the user's locale writes a short date, read at local noon so no zone moves the day. */
export function formatProjectDate(date: string, locale?: string): string {
  const [year, month, day] = date.split("-").map(Number);
  if (!year || !month || !day) return date;
  // One formatter per locale: a page of cards writes many dates.
  let format = shortDateFormats.get(locale ?? "");
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { dateStyle: "short" });
    shortDateFormats.set(locale ?? "", format);
  }
  return format.format(new Date(year, month - 1, day, 12));
}

export interface ContractDeadlineItem {
  item_date: string | null;
  is_completed: boolean;
}

/** The header line of a contract project's summary, given today's business date. */
export function contractSummaryLine(items: readonly ContractDeadlineItem[], today: string, locale?: string): string {
  const open = items.filter((item) => !item.is_completed);
  let next: string | null = null;
  for (const item of open) {
    if (item.item_date && item.item_date >= today && (next === null || item.item_date < next)) next = item.item_date;
  }
  if (next !== null) return `Next Deadline: ${formatProjectDate(next, locale)} • ${open.length} Open Items`;
  if (open.length > 0) return `No upcoming deadlines • ${open.length} Open Items`;
  if (items.length > 0) return "All deadlines completed";
  return "No upcoming deadlines • 0 Open Items";
}
