/** What the class-code section's summary chip says, and which business the section shows. */
import type { BusinessList } from "@/records/businesses";
import type { ClassCode } from "@/records/timekeeping";

export interface ClassCodeStatusInput {
  failed: boolean;
  loading: boolean;
  /** The chosen business, when it is in the list. */
  business: { workers_comp_tracking_enabled: boolean } | undefined;
  activeCount: number;
}

export function classCodeStatusText({ failed, loading, business, activeCount }: ClassCodeStatusInput): string {
  if (failed) return "Status unavailable";
  if (loading) return "Loading…";
  if (!business) return "No business selected";
  const tracking = business.workers_comp_tracking_enabled ? "Enabled" : "Disabled";
  return `${tracking} · ${activeCount} active ${activeCount === 1 ? "code" : "codes"}`;
}

/** The user's choice when made, else the primary business, else the first one, else none. */
export function chosenBusinessId(list: BusinessList | undefined, choice: number | null): number | null {
  if (choice !== null) return choice;
  if (!list) return null;
  return list.primary_business_id ?? list.businesses[0]?.id ?? null;
}

/** The codes still in use, in the order the service sent them. */
export function activeClassCodes(codes: readonly ClassCode[] | undefined): ClassCode[] {
  return (codes ?? []).filter((code) => code.is_active);
}
