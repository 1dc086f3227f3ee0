/** The header card of the shown subcontractor and its action bar. */
import { Archive, RotateCcw, Star, Trash2 } from "lucide-react";
import { BusinessBadge, type BadgeBusiness } from "@/components/BusinessBadge";
import { formButtonClass } from "@/components/form";
import { SUBCONTRACTOR_TRADES, valueLabel, type Subcontractor } from "@/records/subcontractors";
import { StatusChip } from "./SubcontractorList";

export function SubcontractorHeaderCard({ subcontractor, business }: { subcontractor: Subcontractor; business?: BadgeBusiness }) {
  return (
    <section className="space-y-2 rounded-xl border border-ink/10 bg-surface p-4">
      <div className="flex flex-wrap items-center gap-2">
        <BusinessBadge business={business} />
        <StatusChip status={subcontractor.status} />
        {subcontractor.preferred && (
          <span className="inline-flex items-center gap-1 rounded-full border border-amber-200 bg-amber-50 px-2 py-0.5 text-xs font-semibold text-amber-800">
            <Star aria-hidden="true" className="h-3 w-3 fill-current" />
            Preferred
          </span>
        )}
      </div>
      <h2 className="text-2xl font-semibold text-ink">{subcontractor.company_name}</h2>
      <p className="text-sm text-graphite">
        {[
          valueLabel(SUBCONTRACTOR_TRADES, subcontractor.trade),
          subcontractor.primary_contact || "No contact",
          subcontractor.phone || "No phone",
        ].join(" · ")}
      </p>
    </section>
  );
}

export function SubcontractorActionBar({
  subcontractor,
  busy,
  onTogglePreferred,
  onArchive,
  onRestore,
  onDelete,
}: {
  subcontractor: Subcontractor;
  busy: boolean;
  onTogglePreferred: () => void;
  onArchive: () => void;
  onRestore: () => void;
  onDelete: () => void;
}) {
  const title = busy ? "Saving subcontractor changes" : undefined;
  const button = `${formButtonClass} inline-flex items-center gap-2`;
  const archived = subcontractor.archived_at !== null;
  return (
    <div role="toolbar" aria-label="Subcontractor actions" className="flex flex-wrap gap-2">
      {archived ? (
        <>
          <button type="button" className={button} disabled={busy} title={title} onClick={onRestore}>
            <RotateCcw aria-hidden="true" className="h-4 w-4" />
            Restore
          </button>
          <button type="button" className={button} disabled={busy} title={title} onClick={onDelete}>
            <Trash2 aria-hidden="true" className="h-4 w-4" />
            Delete
          </button>
        </>
      ) : (
        <>
          <button type="button" className={button} disabled={busy} title={title} onClick={onTogglePreferred}>
            <Star aria-hidden="true" className="h-4 w-4" />
            {subcontractor.preferred ? "Remove Preferred" : "Mark Preferred"}
          </button>
          <button type="button" className={button} disabled={busy} title={title} onClick={onArchive}>
            <Archive aria-hidden="true" className="h-4 w-4" />
            Archive
          </button>
        </>
      )}
    </div>
  );
}
