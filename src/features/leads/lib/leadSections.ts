/** Search, the two sections and the expand-all rule of the leads page. */
import type { Lead } from "@/records/leads";

export function searchQuery(text: string): string {
  return text.trim().toLowerCase();
}

export function matchesLead(lead: Lead, query: string): boolean {
  if (query === "") return true;
  return [lead.customer_name, lead.project_name, lead.email, lead.phone].some((field) =>
    (field ?? "").toLowerCase().includes(query),
  );
}

export interface LeadSections {
  active: Lead[];
  archived: Lead[];
  /** Every archived lead, whatever the search. */
  archivedTotal: number;
}

export function leadSections(leads: Lead[], searchText: string): LeadSections {
  const query = searchQuery(searchText);
  const active: Lead[] = [];
  const archived: Lead[] = [];
  let archivedTotal = 0;
  for (const lead of leads) {
    if (lead.archived_at) archivedTotal += 1;
    if (!matchesLead(lead, query)) continue;
    (lead.archived_at ? archived : active).push(lead);
  }
  return { active, archived, archivedTotal };
}

export function emptyActiveText(searchText: string): string {
  return searchQuery(searchText) ? "No active leads match your search" : "No active leads";
}

export function emptyArchivedText(searchText: string, archivedTotal: number): string {
  return searchQuery(searchText) && archivedTotal > 0 ? "No archived leads match your search" : "No archived leads";
}

/** "Collapse All" only while every lead, searched or not, is expanded. */
export function allExpanded(leads: Lead[], expanded: ReadonlySet<number>): boolean {
  return leads.length > 0 && leads.every((lead) => expanded.has(lead.id));
}
