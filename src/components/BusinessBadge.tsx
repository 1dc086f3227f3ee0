/** What the badge reads of a business record. */
export interface BadgeBusiness {
  name: string;
  color: string;
  /** The business initials. */
  icon: string;
}

/** A small label naming a business, with a dot in the business colour. */
export function BusinessBadge({ business, compact = false }: { business?: BadgeBusiness | null; compact?: boolean }) {
  if (!business) return null;
  return (
    <span
      title={business.name}
      className="inline-flex max-w-full items-center gap-1.5 rounded-lg border border-ink/10 bg-surface px-2 py-1 text-xs font-semibold text-graphite shadow-sm"
    >
      <span
        aria-hidden="true"
        data-business-color=""
        className="h-2.5 w-2.5 shrink-0 rounded-full"
        style={{ backgroundColor: business.color }}
      />
      <span className="min-w-0 truncate">{compact ? business.icon : business.name}</span>
    </span>
  );
}
