/**
 * The owner's payroll reads and writes: the master timesheet of one week or
 * month, and the effective-dated pay and workers' comp rates behind it. Money
 * arrives as integer cents; a rate's amount travels as decimal text, exactly
 * as typed, and is never turned into a floating-point number here.
 */
import { queryOptions } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import { getClassCodes } from "@/records/timekeeping";

export type PeriodKind = "week" | "month";

export interface ClassTotalOfPerson {
  id: number;
  seconds: number;
  comp_cents: number | null;
}

export interface PersonTotals {
  id: number;
  name: string;
  seconds: number;
  payroll_cents: number | null;
  open_shifts: number;
  class_totals: ClassTotalOfPerson[];
}

export interface ClassTotals {
  id: number;
  /** The code, " — " and the description; the tables show the code. */
  name: string;
  seconds: number;
  comp_cents: number | null;
}

export interface CompanyTotals {
  seconds: number;
  payroll_cents: number | null;
  comp_cents: number | null;
  missing_pay_seconds: number;
  missing_comp_seconds: number;
}

export interface MasterTimesheet {
  end: string;
  basis: string;
  people: PersonTotals[];
  classes: ClassTotals[];
  total: CompanyTotals;
}

export interface TimekeepingRate {
  id: number;
  user_id: number | null;
  class_code_id: number | null;
  amount: string;
  effective_on: string;
}

/** What saving a rate sends: one subject, then the date and the amount as typed. */
export type RateBody =
  { user_id: number; effective_on: string; amount: string } | { class_code_id: number; effective_on: string; amount: string };

export const masterTimesheetKeys = {
  business: (businessId: number) => ["master-timesheet", businessId] as const,
  period: (businessId: number, kind: PeriodKind, start: string) => ["master-timesheet", businessId, kind, start] as const,
  rates: (businessId: number) => ["master-rates", businessId] as const,
  /** Outside the "timekeeping" prefix: class-code writes elsewhere leave it alone. */
  classCodes: (businessId: number) => ["class-codes", businessId, "all"] as const,
};

const query = (values: Record<string, string | number>) =>
  new URLSearchParams(Object.entries(values).map(([key, value]) => [key, String(value)])).toString();

export function getMasterTimesheet(businessId: number, period: PeriodKind, start: string): Promise<MasterTimesheet> {
  return apiRequest<MasterTimesheet>(`/timekeeping/master?${query({ business_id: businessId, period, start })}`);
}

export function getTimekeepingRates(businessId: number): Promise<TimekeepingRate[]> {
  return apiRequest<TimekeepingRate[]>(`/timekeeping/rates?${query({ business_id: businessId })}`);
}

export async function saveTimekeepingRate(businessId: number, body: RateBody): Promise<void> {
  await apiRequest(`/timekeeping/rates?${query({ business_id: businessId })}`, { method: "POST", body: JSON.stringify(body) });
}

export const masterTimesheetQueries = {
  period: (businessId: number, kind: PeriodKind, start: string) =>
    queryOptions({
      queryKey: masterTimesheetKeys.period(businessId, kind, start),
      queryFn: () => getMasterTimesheet(businessId, kind, start),
    }),
  rates: (businessId: number) =>
    queryOptions({ queryKey: masterTimesheetKeys.rates(businessId), queryFn: () => getTimekeepingRates(businessId) }),
  classCodes: (businessId: number) =>
    queryOptions({ queryKey: masterTimesheetKeys.classCodes(businessId), queryFn: () => getClassCodes(businessId, true) }),
};
