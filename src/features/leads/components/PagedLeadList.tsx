import { useState, type ReactNode } from "react";
import { secondaryButtonClass } from "@/components/form";
import type { Lead } from "../api/leadRecords";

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
  if (leads.length === 0) return emptyText ? <p className="rounded-xl border border-dashed border-ink/15 p-6 text-center text-sm text-graphite">{emptyText}</p> : null;
  const pinnedIndex = pinnedId === null ? -1 : leads.findIndex((lead) => lead.id === pinnedId);
  const shown = Math.max(limit, pinnedIndex + 1);
  const rest = leads.length - shown;
  return (
    <>
      {leads.slice(0, shown).map(renderLead)}
      {rest > 0 && (
        <button type="button" className={secondaryButtonClass} onClick={() => setLimit(shown + LEAD_PAGE_SIZE)}>
          Show more ({rest} more)
        </button>
      )}
    </>
  );
}
