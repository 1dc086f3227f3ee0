/**
 * The activities of every lead in the list, read one lead at a time (all in
 * parallel) and joined in the order of the lead list: the appointments the
 * lead calendar synchronization copies.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { getLeadActivities, type LeadActivity, leadKeys } from "@/records/leads";

export async function getLeadCalendarActivities(leadIds: readonly number[]): Promise<LeadActivity[]> {
  const lists = await Promise.all(leadIds.map((leadId) => getLeadActivities(leadId)));
  return lists.flat();
}

export function leadCalendarActivitiesQueryOptions(leadIds: number[]) {
  return queryOptions({ queryKey: leadKeys.calendarActivitiesOf(leadIds), queryFn: () => getLeadCalendarActivities(leadIds) });
}

/** Read once the lead list has loaded. */
export function useLeadCalendarActivities(leadIds: number[] | undefined) {
  return useQuery({ ...leadCalendarActivitiesQueryOptions(leadIds ?? []), enabled: leadIds !== undefined });
}
