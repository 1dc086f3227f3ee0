/** The week view's arithmetic: which entries a week shows, its class-code keys and its totals. */
import { addDays } from "@/lib/dates";
import type { TimeEntry } from "@/records/timekeeping";
import { formatWorkedHours } from "./workedHours";

export const UNCLASSIFIED_LABEL = "Unclassified (existing records)";

/** The entry's class-code key: its code, or the empty text when unclassified. */
export const classKeyOf = (entry: TimeEntry) => entry.class_code ?? "";

/** Entries whose business day falls in the week, earliest clock-in first. */
export function entriesOfWeek(entries: TimeEntry[], weekStart: string): TimeEntry[] {
  const end = addDays(weekStart, 7);
  return entries
    .filter((entry) => entry.work_date >= weekStart && entry.work_date < end)
    .sort((a, b) => (a.clock_in_at < b.clock_in_at ? -1 : a.clock_in_at > b.clock_in_at ? 1 : 0));
}

export interface ClassKey {
  key: string;
  label: string;
}

/** The week's distinct keys in order of first appearance, each labelled with its descriptions. */
export function classKeysOf(weekEntries: TimeEntry[]): ClassKey[] {
  const descriptions = new Map<string, string[]>();
  for (const entry of weekEntries) {
    const key = classKeyOf(entry);
    const list = descriptions.get(key) ?? [];
    if (entry.class_description && !list.includes(entry.class_description)) list.push(entry.class_description);
    descriptions.set(key, list);
  }
  return [...descriptions].map(([key, list]) => ({
    key,
    label: key === "" ? UNCLASSIFIED_LABEL : `${key} — ${list.join(" / ")}`,
  }));
}

/** Hours of the entries with two decimals; open shifts count nothing. */
export function hoursOf(entries: TimeEntry[]): string {
  const seconds = entries.reduce((sum, entry) => sum + (entry.duration_seconds ?? 0), 0);
  return formatWorkedHours(seconds);
}

/** One entry's hours with two decimals, or "—" while it is open. */
export function entryHours(entry: TimeEntry): string {
  return entry.duration_seconds == null ? "—" : formatWorkedHours(entry.duration_seconds);
}
