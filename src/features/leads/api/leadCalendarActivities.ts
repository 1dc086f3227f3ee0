/**
 * The activities the lead calendar synchronization copies, held by lead id.
 *
 * Nothing here reads on its own: opening the leads page must not cost one
 * request per lead. A synchronization run reads the activities of the leads it
 * can write (at most `LEAD_ACTIVITY_READS_AT_ONCE` requests at a time) and keeps
 * them; after a write of the page only the leads that write touched are read
 * again. Until a run has read them, the appointments are simply unknown.
 */
import { skipToken, useQuery, type QueryClient } from "@tanstack/react-query";
import { mapInBatches } from "@/lib/mapInBatches";
import { getLeadActivities, type Lead, type LeadActivity, leadKeys } from "@/records/leads";

export const LEAD_ACTIVITY_READS_AT_ONCE = 6;

/** Activities by lead id, newest first within a lead, as the service answered. */
export type LeadActivitiesByLead = Readonly<Record<number, readonly LeadActivity[]>>;

/**
 * Kept while the page is shown, filled only by `readLeadCalendarActivities` and
 * `rereadLeadCalendarActivities`; dropped when the page is left, as other pages
 * change activities without re-reading them here.
 */
export function useLeadCalendarActivities() {
  return useQuery<LeadActivitiesByLead>({ queryKey: leadKeys.calendarActivities, queryFn: skipToken, gcTime: 0 });
}

/** The known activities joined in the order of the lead list. */
export function activitiesInLeadOrder(byLead: LeadActivitiesByLead | undefined, leads: readonly Lead[]): LeadActivity[] {
  if (!byLead) return [];
  return leads.flatMap((lead) => byLead[lead.id] ?? []);
}

/** Whether the activities of every one of the leads are known. */
export function knowsActivitiesOf(byLead: LeadActivitiesByLead | undefined, leadIds: readonly number[]): boolean {
  return byLead !== undefined && leadIds.every((leadId) => byLead[leadId] !== undefined);
}

/** Reads the activities of the leads, a few requests at a time. */
export async function readActivitiesByLead(leadIds: readonly number[]): Promise<Record<number, LeadActivity[]>> {
  const lists = await mapInBatches(leadIds, LEAD_ACTIVITY_READS_AT_ONCE, (leadId) => getLeadActivities(leadId));
  return Object.fromEntries(leadIds.map((leadId, index) => [leadId, lists[index]]));
}

/** Reads the activities of the leads afresh (a synchronization run) and keeps them in place of what was known. */
export async function readLeadCalendarActivities(
  queryClient: QueryClient,
  leadIds: readonly number[],
): Promise<LeadActivitiesByLead> {
  const byLead = await readActivitiesByLead(leadIds);
  queryClient.setQueryData<LeadActivitiesByLead>(leadKeys.calendarActivities, byLead);
  return byLead;
}

/**
 * After a write: reads again the leads it touched and drops leads that are gone.
 * Nothing is read while no run has loaded the activities.
 */
export async function rereadLeadCalendarActivities(
  queryClient: QueryClient,
  touchedLeadIds: readonly number[],
  remainingLeadIds?: ReadonlySet<number>,
): Promise<void> {
  if (!queryClient.getQueryData(leadKeys.calendarActivities)) return;
  const touched = [...new Set(touchedLeadIds)].filter((leadId) => !remainingLeadIds || remainingLeadIds.has(leadId));
  const fresh = await readActivitiesByLead(touched);
  queryClient.setQueryData<LeadActivitiesByLead>(leadKeys.calendarActivities, (known) => {
    if (!known) return known;
    const next: Record<number, readonly LeadActivity[]> = { ...known, ...fresh };
    if (remainingLeadIds) {
      for (const leadId of Object.keys(next).map(Number)) if (!remainingLeadIds.has(leadId)) delete next[leadId];
    }
    return next;
  });
}
