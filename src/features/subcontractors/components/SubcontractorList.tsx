/** The listed subcontractors as buttons; the shown one is highlighted. */
import { memo, useMemo, useState } from "react";
import { Star } from "lucide-react";
import { BusinessBadge, type BadgeBusiness } from "@/components/BusinessBadge";
import { SUBCONTRACTOR_STATUSES, SUBCONTRACTOR_TRADES, valueLabel, type Subcontractor } from "@/records/subcontractors";
import { complianceOn, DATED_ITEMS, type ComplianceState } from "../lib/compliance";
import { ComplianceChip } from "./ComplianceChip";

const [GL, WC] = DATED_ITEMS;

/** Rows drawn at first and added by each "Show more": a register of thousands stays quick to draw. */
export const LIST_PAGE_SIZE = 50;

export function StatusChip({ status }: { status: string }) {
  return (
    <span className="inline-flex rounded-full border border-ink/15 px-2 py-0.5 text-xs font-semibold text-graphite">
      {valueLabel(SUBCONTRACTOR_STATUSES, status)}
    </span>
  );
}

interface RowProps {
  entry: Subcontractor;
  shown: boolean;
  business: BadgeBusiness | undefined;
  gl: ComplianceState;
  wc: ComplianceState;
  onSelect: (id: number) => void;
}

// Its props are plain values of one record, so a refetch that leaves the record
// as it was (the query cache keeps its object) or a change of the shown row
// draws only the rows that changed.
const SubcontractorRow = memo(function SubcontractorRow({ entry, shown, business, gl, wc, onSelect }: RowProps) {
  return (
    <li>
      <button
        type="button"
        aria-current={shown ? "true" : undefined}
        onClick={() => onSelect(entry.id)}
        className={`w-full space-y-1 rounded-xl border p-3 text-left ${shown ? "border-pine bg-pine/10" : "border-ink/10 bg-surface hover:bg-linen"}`}
      >
        <span className="flex items-center gap-2">
          <span className="font-semibold text-ink">{entry.company_name}</span>
          {entry.preferred && <Star aria-label="Preferred" className="h-4 w-4 fill-current text-amber-500" />}
        </span>
        <span className="block text-sm text-graphite">{valueLabel(SUBCONTRACTOR_TRADES, entry.trade)}</span>
        <span className="flex flex-wrap items-center gap-1">
          <StatusChip status={entry.status} />
          <BusinessBadge business={business} compact />
          <ComplianceChip label="GL" state={gl} />
          <ComplianceChip label="WC" state={wc} />
        </span>
      </button>
    </li>
  );
});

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
  const drawn = useMemo(() => {
    const stateOf = complianceOn();
    return subcontractors.slice(0, limit).map((entry) => ({ entry, gl: stateOf(entry, GL), wc: stateOf(entry, WC) }));
  }, [subcontractors, limit]);
  return (
    <section aria-labelledby="subcontractor-list-heading" className="space-y-2">
      <h2 id="subcontractor-list-heading" className="flex items-center gap-2 text-lg font-semibold text-ink">
        Subcontractor List <span className="text-sm font-normal text-graphite">{subcontractors.length}</span>
      </h2>
      {subcontractors.length === 0 ? (
        <p className="text-sm text-graphite">{showArchived ? "No archived subcontractors yet." : "No subcontractors yet."}</p>
      ) : (
        <ul className="space-y-2">
          {drawn.map(({ entry, gl, wc }) => (
            <SubcontractorRow
              key={entry.id}
              entry={entry}
              shown={entry.id === shownId}
              business={businessesById.get(entry.business_id)}
              gl={gl}
              wc={wc}
              onSelect={onSelect}
            />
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
