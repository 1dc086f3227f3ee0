import { useState, type ReactNode } from "react";
import { ShowMore } from "@/components/ShowMore";
import type { Lead } from "@/records/leads";

export const LEAD_PAGE_SIZE = 50;

interface PagedLeadListProps {
  leads: Lead[];
  emptyText: string | null;
  /** A lead that must stay drawn (the one in the editor), wherever it stands. */
  pinnedId: number | null;
  renderLead: (lead: Lead) => ReactNode;
}

/**
 * The leads of a section fifty at a time, with "Show more", so thousands
 * of leads draw as quickly as fifty. The lead in the editor is drawn even
 * when it stands further down.
 */
export function PagedLeadList({ leads, emptyText, pinnedId, renderLead }: PagedLeadListProps) {
  const [limit, setLimit] = useState(LEAD_PAGE_SIZE);
  if (leads.length === 0)
    return emptyText ? (
      <p className="rounded-xl border border-dashed border-ink/15 p-6 text-center text-sm text-graphite">{emptyText}</p>
    ) : null;
  const pinnedIndex = pinnedId === null ? -1 : leads.findIndex((lead) => lead.id === pinnedId);
  const shown = Math.max(limit, pinnedIndex + 1);
  return (
    <>
      {leads.slice(0, shown).map(renderLead)}
      <ShowMore shown={Math.min(shown, leads.length)} total={leads.length} onMore={() => setLimit(shown + LEAD_PAGE_SIZE)} />
    </>
  );
}
