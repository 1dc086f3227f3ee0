import { startTransition, useEffect, useState, type ReactNode } from "react";
import { ShowMore } from "@/components/ShowMore";
import type { Lead } from "@/records/leads";

export const LEAD_PAGE_SIZE = 50;
/** More cards than a tall window shows at once. */
export const FIRST_SCREEN_LEADS = 12;

interface PagedLeadListProps {
  leads: Lead[];
  emptyText: string | null;
  /** A lead that must stay drawn (the one in the editor), wherever it stands. */
  pinnedId: number | null;
  renderLead: (lead: Lead) => ReactNode;
}

/**
 * The leads of a section fifty at a time, with "Show more", so thousands
 * of leads draw as quickly as fifty. The first draw holds a screenful; the
 * rest of the page follows in a render of its own, after the first rows are
 * on screen. The lead in the editor is drawn even when it stands further down.
 */
export function PagedLeadList({ leads, emptyText, pinnedId, renderLead }: PagedLeadListProps) {
  const [limit, setLimit] = useState(LEAD_PAGE_SIZE);
  const pinnedIndex = pinnedId === null ? -1 : leads.findIndex((lead) => lead.id === pinnedId);
  const shown = Math.max(limit, pinnedIndex + 1);
  // Until its first rows are drawn, a screenful; the rest of the page then renders at a lower priority.
  const [firstScreenDrawn, setFirstScreenDrawn] = useState(false);
  const hasLeads = leads.length > 0;
  useEffect(() => {
    if (hasLeads && !firstScreenDrawn) startTransition(() => setFirstScreenDrawn(true));
  }, [hasLeads, firstScreenDrawn]);
  const drawn = Math.max(firstScreenDrawn ? shown : Math.min(shown, FIRST_SCREEN_LEADS), pinnedIndex + 1);
  if (leads.length === 0)
    return emptyText ? (
      <p className="rounded-xl border border-dashed border-ink/15 p-6 text-center text-sm text-graphite">{emptyText}</p>
    ) : null;
  return (
    <>
      {leads.slice(0, drawn).map(renderLead)}
      <ShowMore shown={Math.min(shown, leads.length)} total={leads.length} onMore={() => setLimit(shown + LEAD_PAGE_SIZE)} />
    </>
  );
}
