/**
 * Compliance of the register: the state of each insurance, licence and W-9
 * item, the summary counts of the tiles and the list of issues to follow up.
 * Only the subcontractor's own date and waiver fields count; "today" is the
 * device's local date.
 */
import { dateInZone, daysBetween } from "@/lib/dates";
import type { Subcontractor } from "@/records/subcontractors";

export type ComplianceState = "waived" | "current" | "expiring" | "expired";

export const COMPLIANCE_STATE_LABELS: Record<ComplianceState, string> = {
  waived: "Waived / N/A",
  current: "Current",
  expiring: "Expiring Soon",
  expired: "Expired",
};

/** An item expiring within this many days (the expiry day included) is "expiring". */
export const COMPLIANCE_EXPIRING_DAYS = 30;

export interface DatedItem {
  key: "gl" | "wc" | "license";
  label: string;
  dateField: "general_liability_expires" | "workers_compensation_expires" | "license_expiration";
  waiverField: "general_liability_waived" | "workers_compensation_waived" | "license_waived";
}

export const DATED_ITEMS: readonly DatedItem[] = [
  { key: "gl", label: "General Liability", dateField: "general_liability_expires", waiverField: "general_liability_waived" },
  { key: "wc", label: "Workers Comp", dateField: "workers_compensation_expires", waiverField: "workers_compensation_waived" },
  { key: "license", label: "License", dateField: "license_expiration", waiverField: "license_waived" },
];

/** Whole calendar days from the local date of `now` to a "YYYY-MM-DD" date; negative in the past, NaN for no date. */
export function daysUntil(date: string, now: Date = new Date()): number {
  return daysBetween(dateInZone(now), date);
}

function stateOfDays(days: number): ComplianceState {
  if (Number.isNaN(days) || days < 0) return "expired";
  return days <= COMPLIANCE_EXPIRING_DAYS ? "expiring" : "current";
}

export function complianceState(date: string | null, waived = false, now: Date = new Date()): ComplianceState {
  if (waived) return "waived";
  // A missing certificate counts as an expired one.
  if (!date) return "expired";
  return stateOfDays(daysUntil(date, now));
}

/**
 * The state of an item on one given day, for a whole register at once: today's
 * date is read once, and each distinct expiry date is counted once, since a
 * register of thousands repeats the same few dates.
 */
export function complianceOn(now: Date = new Date()) {
  const today = dateInZone(now);
  const byDate = new Map<string, ComplianceState>();
  const state = (date: string | null, waived: boolean): ComplianceState => {
    if (waived) return "waived";
    if (!date) return "expired";
    let known = byDate.get(date);
    if (known === undefined) {
      known = stateOfDays(daysBetween(today, date));
      byDate.set(date, known);
    }
    return known;
  };
  return (subcontractor: Subcontractor, item: DatedItem) => state(subcontractor[item.dateField], subcontractor[item.waiverField]);
}

export function itemState(subcontractor: Subcontractor, item: DatedItem, now: Date = new Date()): ComplianceState {
  return complianceState(subcontractor[item.dateField], subcontractor[item.waiverField], now);
}

/** The W-9 is never expiring: waived, received or missing. */
export function w9State(subcontractor: Pick<Subcontractor, "w9_received" | "w9_waived">): ComplianceState {
  if (subcontractor.w9_waived) return "waived";
  return subcontractor.w9_received ? "current" : "expired";
}

/** General liability and workers' compensation folded into one: the worst of them, waivers counting as current. */
export function overallInsuranceState(states: readonly ComplianceState[]): ComplianceState {
  if (states.includes("expired")) return "expired";
  if (states.includes("expiring")) return "expiring";
  return "current";
}

const INSURANCE_ITEMS = DATED_ITEMS.filter((item) => item.key !== "license");

export function insuranceState(
  subcontractor: Subcontractor,
  now: Date = new Date(),
  stateOf: ReturnType<typeof complianceOn> = complianceOn(now),
): ComplianceState {
  return overallInsuranceState(INSURANCE_ITEMS.map((item) => stateOf(subcontractor, item)));
}

export interface SubcontractorSummary {
  active: number;
  preferred: number;
  insuranceCurrent: number;
  insuranceExpiringSoon: number;
  insuranceExpired: number;
  w9Missing: number;
  totalPaidThisYear: number;
}

const w9Missing = (subcontractor: Subcontractor) => !subcontractor.w9_received && !subcontractor.w9_waived;

/** Counts over the active, unarchived subcontractors listed; the paid figure comes from the payment summary. */
export function subcontractorSummary(
  subcontractors: readonly Subcontractor[],
  paidThisYear: number | undefined,
  now: Date = new Date(),
): SubcontractorSummary {
  const counted = subcontractors.filter((entry) => !entry.is_archived && entry.status === "active");
  const stateOf = complianceOn(now);
  const insurance = counted.map((entry) => insuranceState(entry, now, stateOf));
  return {
    active: counted.length,
    preferred: counted.filter((entry) => entry.preferred).length,
    insuranceCurrent: insurance.filter((state) => state === "current").length,
    insuranceExpiringSoon: insurance.filter((state) => state === "expiring").length,
    insuranceExpired: insurance.filter((state) => state === "expired").length,
    w9Missing: counted.filter(w9Missing).length,
    totalPaidThisYear: paidThisYear ?? 0,
  };
}

export interface ComplianceIssue {
  /** The subcontractor id, a colon and the item key ("42:gl"). */
  id: string;
  title: string;
}

/** Issues of every unarchived subcontractor listed, of any status, in list order. */
export function complianceIssues(
  subcontractors: readonly Subcontractor[],
  businessesById: ReadonlyMap<number, { name: string }>,
  now: Date = new Date(),
): ComplianceIssue[] {
  const issues: ComplianceIssue[] = [];
  const stateOf = complianceOn(now);
  for (const entry of subcontractors) {
    if (entry.is_archived) continue;
    let who: string | undefined;
    const named = () => (who ??= `${entry.company_name} (${businessesById.get(entry.business_id)?.name ?? "Unknown"})`);
    for (const item of DATED_ITEMS) {
      const state = stateOf(entry, item);
      if (state === "expiring" || state === "expired") {
        issues.push({ id: `${entry.id}:${item.key}`, title: `${named()} - ${item.label} ${COMPLIANCE_STATE_LABELS[state]}` });
      }
    }
    if (w9Missing(entry)) issues.push({ id: `${entry.id}:w9`, title: `${named()} - W-9 missing` });
  }
  return issues;
}

/** The issues a copy takes: the selected ones when any current issue is selected, else all. */
export function copyTarget(issues: readonly ComplianceIssue[], selected: ReadonlySet<string>): ComplianceIssue[] {
  const chosen = issues.filter((issue) => selected.has(issue.id));
  return chosen.length > 0 ? chosen : [...issues];
}
