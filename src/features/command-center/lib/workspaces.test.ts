// @vitest-environment node
import type { Business } from "@/records/businesses";
import { buildBusinessMap, effectiveScope, groupItemsByBusiness, validChosenWorkspace } from "./workspaces";
import { dailyCloseTarget, hasDailyCloseItem } from "./dailyClose";

const business = (id: number, fields: Partial<Business> = {}) =>
  ({
    id,
    name: `B${id}`,
    icon: `I${id}`,
    color: "#111111",
    timezone: "America/Phoenix",
    is_personal: false,
    ...fields,
  }) as Business;
const list = (
  primary: number | null,
  businesses = [business(1, { is_personal: true, name: "Personal" }), business(2), business(3)],
) => ({
  businesses,
  primary_business_id: primary,
});
const personal = { name: "Home base", color: "#123456" };

describe("effective scope", () => {
  it.each([
    ["nothing chosen: the primary business", null, list(2), 2],
    ["nothing chosen, no primary", null, list(null), "personal"],
    ["the primary is the personal record", null, list(1), "personal"],
    ["the list has not loaded", null, undefined, "personal"],
    ["a business chosen", 3, list(2), 3],
    ["the personal record chosen by id", 1, list(2), "personal"],
    ["all", "all", list(2), "all"],
  ] as const)("%s", (_case, chosen, businesses, scope) => {
    expect(effectiveScope(chosen, businesses)).toBe(scope);
  });

  it.each([
    [9, list(2), 2],
    [9, list(null), "personal"],
    [3, list(2), 3],
    ["all", list(2), "all"],
    [null, list(2), null],
  ] as const)("a chosen %j is kept valid as %j", (chosen, businesses, valid) => {
    expect(validChosenWorkspace(chosen, businesses)).toBe(valid);
  });
});

describe("business map and grouping", () => {
  it("keys the businesses in list order, then the personal workspace with the primary business's zone", () => {
    const map = buildBusinessMap(list(3), personal);
    expect([...map.keys()]).toEqual([2, 3, null]);
    expect(map.get(null)).toEqual({ id: 0, name: "Home base", color: "#123456", icon: "P", timezone: "America/Phoenix" });
    expect(buildBusinessMap(undefined, personal).get(null)?.timezone).toBe("America/Denver");
  });

  it("keeps every business, drops an empty personal group and adds unknown businesses last", () => {
    const map = buildBusinessMap(list(2), personal);
    const items = [{ business_id: 7 }, { business_id: 3 }, { business_id: 3 }, { business_id: 8 }, { business_id: 7 }];
    const groups = groupItemsByBusiness(items, map);
    expect(groups.map((group) => [group.key, group.items.length, group.business?.name])).toEqual([
      [2, 0, "B2"],
      [3, 2, "B3"],
      [7, 2, undefined],
      [8, 1, undefined],
    ]);
    expect(groupItemsByBusiness([{ business_id: null }], map).map((group) => group.key)).toEqual([2, 3, null]);
  });
});

describe("daily close", () => {
  it("targets the primary business, else the first of the list, else none", () => {
    expect(dailyCloseTarget(list(3))).toBe(3);
    expect(dailyCloseTarget(list(null))).toBe(1);
    expect(dailyCloseTarget(list(null, []))).toBeNull();
  });

  it.each([
    [[{ section: "recurring", title: "  DAILY close " }], true],
    [[{ section: "today", title: "Daily Close" }], false],
    [[{ section: "recurring", title: "Daily Close-out" }], false],
  ])("finds the daily-close procedure in %j: %s", (items, found) => {
    expect(hasDailyCloseItem(items)).toBe(found);
  });
});
