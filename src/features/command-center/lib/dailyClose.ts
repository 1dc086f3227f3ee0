/** The daily-close workflow: which workspace it opens and what its banner says. */
import type { BusinessList } from "@/records/businesses";
import type { CommandCenterItem } from "@/records/commandCenter";

export const DAILY_CLOSE_WORKFLOW = "daily-close";

/** The primary business, else the first business of the list, else none. */
export function dailyCloseTarget(list: Pick<BusinessList, "businesses" | "primary_business_id">): number | null {
  return list.primary_business_id ?? list.businesses[0]?.id ?? null;
}

export function hasDailyCloseItem(items: readonly Pick<CommandCenterItem, "section" | "title">[]): boolean {
  return items.some((item) => item.section === "recurring" && item.title.trim().toLowerCase() === "daily close");
}
