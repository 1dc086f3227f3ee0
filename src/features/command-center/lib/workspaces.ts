/**
 * Which workspace the page shows, the business record behind each item's
 * badge, and the grouping of every workspace's items by business.
 */
import type { BusinessList } from "@/records/businesses";
import type { PersonalWorkspace } from "@/records/personalWorkspace";
import type { CommandCenterItem, CommandCenterScope } from "@/records/commandCenter";

export const DEFAULT_WORKSPACE_COLOR = "#28534f";
const DEFAULT_ZONE = "America/Denver";

/** What a badge and a business panel read of a workspace. */
export interface WorkspaceRecord {
  id: number;
  name: string;
  icon: string;
  color: string;
  timezone: string;
}

/** Keyed by business id, null for the personal workspace (always last). */
export type BusinessMap = Map<number | null, WorkspaceRecord>;

type Businesses = Pick<BusinessList, "businesses" | "primary_business_id">;

/** The workspace shown: the one chosen, else the primary business, else the personal one. */
export function effectiveScope(chosen: CommandCenterScope | null, list: Businesses | undefined): CommandCenterScope {
  const scope = chosen ?? list?.primary_business_id ?? "personal";
  const personalRecord = list?.businesses.find((business) => business.is_personal);
  return personalRecord && scope === personalRecord.id ? "personal" : scope;
}

/** A chosen business the list no longer holds gives way to the primary business, or the personal workspace. */
export function validChosenWorkspace(chosen: CommandCenterScope | null, list: Businesses): CommandCenterScope | null {
  if (typeof chosen !== "number" || list.businesses.some((business) => business.id === chosen)) return chosen;
  return list.primary_business_id ?? "personal";
}

export function buildBusinessMap(list: Businesses | undefined, personal: PersonalWorkspace): BusinessMap {
  const map: BusinessMap = new Map();
  for (const business of list?.businesses ?? []) {
    if (!business.is_personal) map.set(business.id, business);
  }
  const primary = list?.businesses.find((business) => business.id === list.primary_business_id);
  map.set(null, { id: 0, name: personal.name, color: personal.color, icon: "P", timezone: primary?.timezone ?? DEFAULT_ZONE });
  return map;
}

export interface BusinessGroup<T> {
  key: number | null;
  /** Absent for a business the list does not hold. */
  business: WorkspaceRecord | undefined;
  items: T[];
}

/**
 * One group per workspace of the map (businesses first, the personal one last
 * and only with items), then one per other business met in the items.
 */
export function groupItemsByBusiness<T extends Pick<CommandCenterItem, "business_id">>(items: readonly T[], map: BusinessMap) {
  const groups = new Map<number | null, BusinessGroup<T>>();
  for (const [key, business] of map) groups.set(key, { key, business, items: [] });
  for (const item of items) {
    let group = groups.get(item.business_id);
    if (!group) {
      group = { key: item.business_id, business: undefined, items: [] };
      groups.set(item.business_id, group);
    }
    group.items.push(item);
  }
  return [...groups.values()].filter((group) => group.key !== null || group.items.length > 0);
}
