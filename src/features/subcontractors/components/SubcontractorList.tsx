/** The listed subcontractors as buttons; the shown one is highlighted. */
import { useState } from "react";
import { Star } from "lucide-react";
import { BusinessBadge, type BadgeBusiness } from "@/components/BusinessBadge";
import { SUBCONTRACTOR_STATUSES, SUBCONTRACTOR_TRADES, valueLabel, type Subcontractor } from "@/records/subcontractors";
import { DATED_ITEMS, itemState } from "../lib/compliance";
import { ComplianceChip } from "./ComplianceChip";

const [GL, WC] = DATED_ITEMS;

/** Rows drawn at first and added by each "Show more": a register of thousands stays quick to draw. */
export const LIST_PAGE_SIZE = 100;

export function StatusChip({ status }: { status: string }) {
  return (
    <span className="inline-flex rounded-full border border-ink/15 px-2 py-0.5 text-xs font-semibold text-graphite">
      {valueLabel(SUBCONTRACTOR_STATUSES, status)}
    </span>
  );
}

export function SubcontractorList({
  subcontractors,
  shownId,
  showArchived,
  businessesById,
  onSelect,
}: {
  subcontractors: readonly Subcontractor[];
  shownId: number | null;
  showArchived: boolean;
  businessesById: ReadonlyMap<number, BadgeBusiness>;
  onSelect: (id: number) => void;
}) {
  const [limit, setLimit] = useState(LIST_PAGE_SIZE);
  const remaining = subcontractors.length - limit;
  return (
    <section aria-labelledby="subcontractor-list-heading" className="space-y-2">
      <h2 id="subcontractor-list-heading" className="flex items-center gap-2 text-lg font-semibold text-ink">
        Subcontractor List <span className="text-sm font-normal text-graphite">{subcontractors.length}</span>
      </h2>
      {subcontractors.length === 0 ? (
        <p className="text-sm text-graphite">{showArchived ? "No archived subcontractors yet." : "No subcontractors yet."}</p>
      ) : (
        <ul className="space-y-2">
          {subcontractors.slice(0, limit).map((entry) => (
            <li key={entry.id}>
              <button
                type="button"
                aria-current={entry.id === shownId ? "true" : undefined}
                onClick={() => onSelect(entry.id)}
                className={`w-full space-y-1 rounded-xl border p-3 text-left ${entry.id === shownId ? "border-pine bg-pine/10" : "border-ink/10 bg-surface hover:bg-linen"}`}
              >
                <span className="flex items-center gap-2">
                  <span className="font-semibold text-ink">{entry.company_name}</span>
                  {entry.preferred && <Star aria-label="Preferred" className="h-4 w-4 fill-current text-amber-500" />}
                </span>
                <span className="block text-sm text-graphite">{valueLabel(SUBCONTRACTOR_TRADES, entry.trade)}</span>
                <span className="flex flex-wrap items-center gap-1">
                  <StatusChip status={entry.status} />
                  <BusinessBadge business={businessesById.get(entry.business_id)} compact />
                  <ComplianceChip label="GL" state={itemState(entry, GL)} />
                  <ComplianceChip label="WC" state={itemState(entry, WC)} />
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
      {remaining > 0 && (
        <button
          type="button"
          onClick={() => setLimit((current) => current + LIST_PAGE_SIZE)}
          className="w-full rounded-xl border border-ink/10 p-2 text-sm font-semibold text-graphite hover:bg-linen"
        >
          Show {Math.min(remaining, LIST_PAGE_SIZE)} more of {remaining}
        </button>
      )}
    </section>
  );
}
