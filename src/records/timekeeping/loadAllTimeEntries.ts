import { getBusinessTimeEntries, getMyTimeEntries } from "./timekeepingApi";
import type { TimeEntry } from "./timekeepingRecords";

export const TIME_ENTRY_PAGE_SIZE = 100;

/**
 * Every entry of the signed-in user (no business) or of the business: pages
 * read one after another until one holds fewer than a hundred. A failing page
 * fails the whole read, so no partial list is ever shown as complete.
 */
export async function loadAllTimeEntries(businessId?: number): Promise<TimeEntry[]> {
  const entries: TimeEntry[] = [];
  for (let offset = 0; ; offset += TIME_ENTRY_PAGE_SIZE) {
    const page = businessId === undefined ? await getMyTimeEntries(offset) : await getBusinessTimeEntries(businessId, offset);
    entries.push(...page);
    if (page.length < TIME_ENTRY_PAGE_SIZE) return entries;
  }
}
