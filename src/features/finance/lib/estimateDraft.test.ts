// @vitest-environment node
import type { Estimate } from "../api/financeRecords";
import { estimateDraftFromSnapshot, newEstimateDraft, newEstimateLine } from "./estimateDraft";
import { formatFinanceDate } from "./formatFinanceDate";

describe("dates", () => {
  it.each([
    ["2024-03-09", "03/09/2024"],
    ["2024-3-9", "2024-3-9"],
    ["", ""],
    ["2024-03-09T10:00", "2024-03-09T10:00"],
  ])("formatFinanceDate(%j) is %j", (text, shown) => expect(formatFinanceDate(text)).toBe(shown));
});

describe("estimate drafts", () => {
  it("starts lines and drafts with their defaults", () => {
    expect(newEstimateLine("labor")).toMatchObject({
      unit: "hour",
      taxable: false,
      quantity: "1",
      unit_price: "0",
      source: "manual",
    });
    expect(newEstimateLine("material")).toMatchObject({ unit: "each", taxable: true });
    const draft = newEstimateDraft();
    expect(draft.lines).toEqual([{ ...newEstimateLine("material"), taxable: false }]);
    expect(draft).toMatchObject({ company_name: "VELMORA", profit_enabled: false, discount_mode: "none", expected_version: 1 });
  });

  const line = {
    ...newEstimateLine("material"),
    cost_cents: 100,
    selling_cents: 120,
    missing_price: false,
    supplier_name: "S",
    supplier_abbreviation: "S",
    sku: "X",
  };
  const estimate = (snapshot: object, version = 4) =>
    ({
      id: 1,
      kind: "estimate",
      version,
      snapshot: { ...newEstimateDraft(), expected_version: 99, lines: [line], totals: {}, missing_lines: [], ...snapshot },
    }) as unknown as Estimate;

  it("fills an older snapshot's gaps and drops calculated line fields", () => {
    const draft = estimateDraftFromSnapshot(
      estimate({ profit_enabled: undefined, overhead_percent: null, overhead_enabled: undefined, discount_mode: undefined }),
    );
    expect(draft).toMatchObject({
      profit_enabled: true,
      overhead_percent: "10",
      overhead_enabled: false,
      discount_mode: "fixed",
      expected_version: 4,
    });
    expect(draft.lines[0]).toEqual(newEstimateLine("material"));
  });

  it("keeps a snapshot's own switches", () => {
    expect(estimateDraftFromSnapshot(estimate({ profit_enabled: false, discount_mode: "percent" }))).toMatchObject({
      profit_enabled: false,
      discount_mode: "percent",
    });
  });
});
