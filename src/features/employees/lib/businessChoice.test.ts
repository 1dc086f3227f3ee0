// @vitest-environment node
import type { Business } from "@/records/businesses";
import {
  UNCHANGED_ACCESS,
  additionalBusinesses,
  assignableBusinesses,
  choosePrimary,
  primaryInEffect,
  setInEffect,
  toggleBusiness,
} from "./businessChoice";

const STORED = { primary_business_id: 2, business_ids: [2, 3, 99] };

describe("business access choice", () => {
  it("reads the stored access until something is chosen, and nothing before it loads", () => {
    expect([primaryInEffect(UNCHANGED_ACCESS, STORED), setInEffect(UNCHANGED_ACCESS, STORED)]).toEqual([2, [2, 3, 99]]);
    expect([primaryInEffect(UNCHANGED_ACCESS, undefined), setInEffect(UNCHANGED_ACCESS, undefined)]).toEqual([null, []]);
  });

  it("keeps the former primary as an additional business when the primary changes", () => {
    const moved = choosePrimary(UNCHANGED_ACCESS, STORED, 4);
    expect(moved).toEqual({ primary: 4, set: [2, 3, 99, 4] });
    expect(additionalBusinesses(setInEffect(moved, STORED), 4)).toEqual([2, 3, 99]);
    expect(choosePrimary(moved, STORED, 3)).toEqual({ primary: 3, set: [2, 3, 99, 4] });
  });

  it("ticks and unticks additional businesses without duplicates, keeping ids the list does not know", () => {
    const unticked = toggleBusiness(UNCHANGED_ACCESS, STORED, 3, false);
    expect(unticked).toEqual({ primary: null, set: [2, 99] });
    expect(toggleBusiness(unticked, STORED, 5, true).set).toEqual([2, 99, 5]);
    expect(toggleBusiness(toggleBusiness(unticked, STORED, 5, true), STORED, 5, true).set).toEqual([2, 99, 5]);
    expect(additionalBusinesses([2, 99, 2], 2)).toEqual([99]);
  });

  it("offers every business but the personal workspace, in the list's order", () => {
    const list = [
      { id: 1, is_personal: true },
      { id: 3, is_personal: false },
      { id: 2, is_personal: false },
    ] as Business[];
    expect(assignableBusinesses(list).map((business) => business.id)).toEqual([3, 2]);
    expect(assignableBusinesses(undefined)).toEqual([]);
  });
});
