/**
 * What the register page derives from one answer: the listed subcontractors of
 * the view and their compliance issues. Kept per answer, so switching back to a
 * view whose answer is still cached (or a refetch the cache answers with the
 * same list) draws without counting thousands of records again. The figures
 * are kept for the day they were counted on: an unchanged answer still counts
 * again once the day has turned, as a certificate may have expired overnight.
 */
import { dateInZone } from "@/lib/dates";
import type { Subcontractor } from "@/records/subcontractors";
import { complianceIssues, type ComplianceIssue } from "./compliance";

export interface RegisterFigures {
  listed: Subcontractor[];
  issues: ComplianceIssue[];
}

interface Kept extends RegisterFigures {
  day: string;
  showArchived: boolean;
  businessesById: ReadonlyMap<number, { name: string }>;
}

const kept = new WeakMap<readonly Subcontractor[], Kept>();

export function registerFigures(
  answer: readonly Subcontractor[],
  showArchived: boolean,
  businessesById: ReadonlyMap<number, { name: string }>,
  now: Date = new Date(),
): RegisterFigures {
  const day = dateInZone(now);
  const known = kept.get(answer);
  if (known && known.day === day && known.showArchived === showArchived && known.businessesById === businessesById) return known;
  const listed = answer.filter((entry) => (showArchived ? entry.archived_at !== null : entry.archived_at === null));
  const figures = { listed, issues: complianceIssues(listed, businessesById, now), day, showArchived, businessesById };
  kept.set(answer, figures);
  return figures;
}
