/** The leads page's address: `leadId` with `edit=1` opens that lead in the editor. */
import type { Lead } from "@/records/leads";

/** The lead the address asks to edit, or null (no `edit=1`, no such lead). */
export function leadToEdit(params: URLSearchParams, leads: Lead[] | undefined): Lead | null {
  if (params.get("edit") !== "1" || !leads) return null;
  const id = Number(params.get("leadId"));
  if (!Number.isInteger(id)) return null;
  return leads.find((lead) => lead.id === id) ?? null;
}

/** The same address less its `edit` parameter. */
export function withoutEdit(params: URLSearchParams): URLSearchParams {
  const next = new URLSearchParams(params);
  next.delete("edit");
  return next;
}
