/**
 * How the master timesheet arranges the service's week and month answers:
 * the periods a date falls in and their steps, the people and class-code rows
 * of both answers, and the text of each cell. Every figure is the service's;
 * nothing here adds money up.
 */
import { formatCents } from "@/records/money";
import type { ClassTotals, MasterTimesheet, PeriodKind, PersonTotals } from "../api/masterTimesheetApi";
import { addDays, addMonths } from "@/lib/dates";
import { formatBusinessDate, mondayOfWeek } from "./timesheetDates";
import { formatWorkedHours } from "./workedHours";

export const NOT_LOADED = "—";
export const RATE_NEEDED = "Rate Needed";

export const monthStartOf = (date: string) => `${date.slice(0, 7)}-01`;

/** The start of the previous (-1) or next (1) week or month of `date`, as an ISO date. */
export function stepPeriod(date: string, kind: PeriodKind, direction: -1 | 1): string {
  if (kind === "week") return addDays(mondayOfWeek(date), 7 * direction);
  return addMonths(monthStartOf(date), direction);
}

/** "Dec 7, 2026" and "December 2026": the day at 12:00 UTC, formatted in UTC. */
export const formatReportDay = (date: string) => formatBusinessDate(date, { month: "short", day: "numeric", year: "numeric" });
export const formatReportMonth = (date: string) => formatBusinessDate(date, { month: "long", year: "numeric" });

/** The code a class's display name begins with (the part before " — "). */
export const classCodeOf = (name: string) => name.split(" — ")[0];

const byName = (a: PersonTotals, b: PersonTotals) => a.name.localeCompare(b.name) || a.id - b.id;
const byCode = (a: ClassTotals, b: ClassTotals) =>
  classCodeOf(a.name).localeCompare(classCodeOf(b.name), undefined, { numeric: true }) || a.id - b.id;

/** Records of both answers by id, the month's winning. */
function union<T extends { id: number }>(week: T[], month: T[]): T[] {
  const byId = new Map<number, T>();
  for (const record of [...week, ...month]) byId.set(record.id, record);
  return [...byId.values()];
}

/** Everyone either period reports, by name, then id. */
export function reportPeople(week?: MasterTimesheet, month?: MasterTimesheet): PersonTotals[] {
  return union(week?.people ?? [], month?.people ?? []).sort(byName);
}

const worked = (classes: ClassTotals[] = []) => classes.filter((entry) => entry.seconds !== 0);

/** The month's classes with hours, by code (8 before 9A before 10), then id. */
export function monthClasses(month?: MasterTimesheet): ClassTotals[] {
  return worked(month?.classes).sort(byCode);
}

/** The classes with hours in the week or the month, in the same order. */
export function allClasses(week?: MasterTimesheet, month?: MasterTimesheet): ClassTotals[] {
  return union(worked(week?.classes), worked(month?.classes)).sort(byCode);
}

export const personOf = (report: MasterTimesheet, id: number) => report.people.find((person) => person.id === id);
export const classOfPerson = (person: PersonTotals | undefined, classId: number) =>
  person?.class_totals.find((entry) => entry.id === classId);

/** An hours cell: "—" until the period has loaded; a person or class the answer lacks counts 0. */
export function hoursCell(report: MasterTimesheet | undefined, seconds: number | undefined): string {
  return report ? formatWorkedHours(seconds ?? 0) : NOT_LOADED;
}

/** A money cell: "—" until loaded, "Rate Needed" for null, else dollars (missing counts as zero). */
export function moneyCell(report: MasterTimesheet | undefined, cents: number | null | undefined): string {
  if (!report) return NOT_LOADED;
  return cents === null ? RATE_NEEDED : formatCents(cents ?? 0);
}

/** Whether either answer has hours that a pay rate, premium or class code is missing for. */
export function ratesMissing(week?: MasterTimesheet, month?: MasterTimesheet): boolean {
  return [week, month].some(
    (report) => report !== undefined && (report.total.missing_pay_seconds > 0 || report.total.missing_comp_seconds > 0),
  );
}
