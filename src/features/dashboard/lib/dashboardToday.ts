// The dashboard's "today": the calendar date in the primary business's zone.
import type { BusinessList } from "@/records/businesses";
import { DEFAULT_BUSINESS_TIMEZONE } from "@/lib/businessTimezone";
import { todayInTimeZone } from "@/lib/calendarDate";

/** The primary business's zone, else the first business's, else the default zone. */
export function dashboardTimeZone(list: BusinessList | undefined): string {
  const businesses = list?.businesses ?? [];
  const business = businesses.find((entry) => entry.id === list?.primary_business_id) ?? businesses[0];
  return business?.timezone || DEFAULT_BUSINESS_TIMEZONE;
}

export function dashboardToday(list: BusinessList | undefined, now: Date = new Date()): string {
  return todayInTimeZone(dashboardTimeZone(list), now);
}
