import type { QueryClient } from "@tanstack/react-query";
import { refreshReads } from "@/records/resourceWrite";
import { type Lead, leadKeys } from "@/records/leads";
import { LEAD_WRITE_REFRESHES } from "@/records/leads/leadWrites";
import { rereadLeadCalendarActivities } from "./leadCalendarActivities";

const leadIdsIn = (queryClient: QueryClient) => queryClient.getQueryData<Lead[]>(leadKeys.all)?.map((lead) => lead.id);

/**
 * Refreshes every list a write of the leads page can change, and waits for all
 * of them. The calendar activities are not re-read wholesale: only those of the
 * leads the write touched (`touchedLeadIds`) and of leads new to the list.
 */
export async function refreshLeadQueries(queryClient: QueryClient, touchedLeadIds: readonly number[] = []): Promise<void> {
  const before = leadIdsIn(queryClient);
  await refreshReads(queryClient, LEAD_WRITE_REFRESHES);
  const after = leadIdsIn(queryClient);
  const known = new Set(before ?? after);
  const added = after?.filter((leadId) => !known.has(leadId)) ?? [];
  await rereadLeadCalendarActivities(queryClient, [...touchedLeadIds, ...added], after && new Set(after));
}
