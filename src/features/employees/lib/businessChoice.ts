/**
 * A user's business access while it is edited: a primary business and the set
 * of every business the user may work in. Nothing chosen means "as stored".
 */
import type { Business } from "@/records/businesses";

export interface BusinessAccessDraft {
  primary: number | null;
  set: readonly number[] | null;
}

export interface StoredBusinessAccess {
  primary_business_id: number | null;
  business_ids: readonly number[];
}

export const UNCHANGED_ACCESS: BusinessAccessDraft = { primary: null, set: null };

/** The businesses a user can be given: every one but the personal workspace, in the list's order. */
export function assignableBusinesses(businesses: readonly Business[] | undefined): Business[] {
  return (businesses ?? []).filter((business) => !business.is_personal);
}

export function primaryInEffect(draft: BusinessAccessDraft, stored: StoredBusinessAccess | undefined): number | null {
  return draft.primary ?? stored?.primary_business_id ?? null;
}

export function setInEffect(draft: BusinessAccessDraft, stored: StoredBusinessAccess | undefined): readonly number[] {
  return draft.set ?? stored?.business_ids ?? [];
}

/** The new primary joins the set; the former primary stays in it as an additional business. */
export function choosePrimary(
  draft: BusinessAccessDraft,
  stored: StoredBusinessAccess | undefined,
  businessId: number,
): BusinessAccessDraft {
  const set = setInEffect(draft, stored);
  return { primary: businessId, set: set.includes(businessId) ? set : [...set, businessId] };
}

export function toggleBusiness(
  draft: BusinessAccessDraft,
  stored: StoredBusinessAccess | undefined,
  businessId: number,
  ticked: boolean,
): BusinessAccessDraft {
  const set = setInEffect(draft, stored).filter((id) => id !== businessId);
  return { ...draft, set: ticked ? [...set, businessId] : set };
}

/** What a save sends besides the primary: the set without it (ids unknown to the list included). */
export function additionalBusinesses(set: readonly number[], primary: number): number[] {
  return [...new Set(set)].filter((id) => id !== primary);
}
