// @vitest-environment node
import type { BusinessList } from "@/records/businesses";
import { chosenBusinessId, classCodeStatusText, type ClassCodeStatusInput } from "./classCodeStatus";

const on = { workers_comp_tracking_enabled: true };
const off = { workers_comp_tracking_enabled: false };

describe("the class-code status chip", () => {
  it.each<[Partial<ClassCodeStatusInput>, string]>([
    [{ failed: true, loading: true, business: on }, "Status unavailable"],
    [{ loading: true, business: on }, "Loading…"],
    [{ business: on, activeCount: 1 }, "Enabled · 1 active code"],
    [{ business: on, activeCount: 2 }, "Enabled · 2 active codes"],
    [{ business: off, activeCount: 0 }, "Disabled · 0 active codes"],
    [{ business: undefined }, "No business selected"],
  ])("%o reads %s", (input, text) => {
    expect(classCodeStatusText({ failed: false, loading: false, business: undefined, activeCount: 0, ...input })).toBe(text);
  });
});

describe("the business the section shows", () => {
  const list = (primary: number | null, ids: number[]): BusinessList =>
    ({
      businesses: ids.map((id) => ({ id })),
      primary_business_id: primary,
      active_business_id: null,
    }) as unknown as BusinessList;

  it.each<[BusinessList | undefined, number | null, number | null]>([
    [list(5, [2, 5]), null, 5],
    [list(null, [2, 5]), null, 2],
    [list(null, []), null, null],
    [undefined, null, null],
    [list(5, [2, 5]), 2, 2],
  ])("of %o with the choice %s is %s", (businesses, choice, expected) => {
    expect(chosenBusinessId(businesses, choice)).toBe(expected);
  });
});
