/** The summary tiles of the register and the payment totals of one subcontractor. */
import type { ComponentType } from "react";
import { CircleCheck, CircleX, ClipboardList, DollarSign, Star, TriangleAlert, Users } from "lucide-react";
import type { SubcontractorTotals } from "@/records/subcontractors";
import type { SubcontractorSummary } from "../lib/compliance";
import { formatMoney } from "../lib/formatting";

function Tile({
  icon: Icon,
  label,
  value,
}: {
  icon: ComponentType<{ className?: string }>;
  label: string;
  value: string | number;
}) {
  return (
    <div className="min-w-0 rounded-xl border border-ink/10 bg-surface p-4">
      <div className="flex items-center gap-2 text-xs font-semibold tracking-wide text-graphite uppercase">
        <Icon aria-hidden="true" className="h-4 w-4 shrink-0" />
        {label}
      </div>
      <div className="mt-2 text-2xl font-semibold break-words text-ink tabular-nums">{value}</div>
    </div>
  );
}

// As many tiles to a row as fit at a width that holds a seven-figure amount; the others wrap below, never cut.
const tileGrid = "grid grid-cols-[repeat(auto-fill,minmax(13rem,1fr))] gap-3";

export function SummaryTiles({ summary }: { summary: SubcontractorSummary }) {
  return (
    <section aria-label="Subcontractor summary" className={tileGrid}>
      <Tile icon={Users} label="Active Subs" value={summary.active} />
      <Tile icon={Star} label="Preferred" value={summary.preferred} />
      <Tile icon={CircleCheck} label="Insurance Current" value={summary.insuranceCurrent} />
      <Tile icon={TriangleAlert} label="Expiring Soon" value={summary.insuranceExpiringSoon} />
      <Tile icon={CircleX} label="Expired" value={summary.insuranceExpired} />
      <Tile icon={ClipboardList} label="W-9 Missing" value={summary.w9Missing} />
      <Tile icon={DollarSign} label="Paid This Year" value={formatMoney(summary.totalPaidThisYear)} />
    </section>
  );
}

export function SubcontractorTotalsTiles({ totals }: { totals: SubcontractorTotals }) {
  return (
    <section aria-label="Payment totals" className={tileGrid}>
      <Tile icon={DollarSign} label="Paid This Month" value={formatMoney(totals.paid_this_month)} />
      <Tile icon={DollarSign} label="Paid This Year" value={formatMoney(totals.paid_this_year)} />
      <Tile icon={DollarSign} label="Lifetime Paid" value={formatMoney(totals.lifetime_paid)} />
    </section>
  );
}
