// @vitest-environment node
import type { EstimateSnapshot, EstimateSnapshotLine } from "@/features/finance/api/financeRecords";
import { newEstimateDraft, newEstimateLine } from "@/features/finance/lib/estimateDraft";
import { calculationRows, olderCalculationRows } from "./calculationRows";
import { purchaseGroups, purchaseLineText, purchaseListsText } from "@/features/finance/estimates/lib/purchaseLists";

const totals = {
  cost_cents: 10000,
  discount_cents: 500,
  overhead_cents: 1000,
  subtotal_cents: 12650,
  tax_cents: 800,
  total_cents: 12950,
};
const snapshot = (fields: Partial<EstimateSnapshot> = {}): EstimateSnapshot => {
  const { expected_version: _version, ...draft } = newEstimateDraft();
  return { ...draft, lines: [], totals, missing_lines: [], ...fields } as EstimateSnapshot;
};
const rows = (entries: { label: string; amount: string }[]) => entries.map((row) => `${row.label} ${row.amount}`);

describe("calculation rows", () => {
  it("lists subtotal, discount, overhead, profit, tax and total, profit being subtotal less cost and overhead", () => {
    const current = snapshot({
      overhead_enabled: true,
      profit_enabled: true,
      discount_mode: "percent",
      discount: "5",
      profit_percent: "15",
      tax_percent: "8.25",
    });
    expect(rows(calculationRows(current))).toEqual([
      "Subtotal $100.00",
      "Discount (5%) $5.00",
      "Overhead (10%) $10.00",
      "Profit (15%) $16.50",
      "Tax (8.25%) $8.00",
      "Total $129.50",
    ]);
  });

  it.each([
    [
      "no discount, overhead off, profit off",
      { overhead_enabled: false, profit_enabled: false, totals: { ...totals, discount_cents: 0 } },
      ["Subtotal", "Tax (0%)", "Total"],
    ],
    [
      "a fixed discount and a margin profit",
      { discount_mode: "fixed", profit_enabled: true, profit_mode: "margin", overhead_enabled: false },
      ["Subtotal", "Discount", "Profit", "Tax (0%)", "Total"],
    ],
    [
      "an absent profit switch counts as on",
      { profit_enabled: undefined, overhead_enabled: false },
      ["Subtotal", "Discount", "Profit (10%)", "Tax (0%)", "Total"],
    ],
  ])("%s", (_name, fields, labels) => {
    expect(calculationRows(snapshot(fields as Partial<EstimateSnapshot>)).map((row) => row.label)).toEqual(labels);
  });

  it("an older snapshot lists its subtotal, discount, tax and total, an absent overhead reading as none", () => {
    const older = snapshot({ totals: { ...totals, overhead_cents: undefined } });
    expect(rows(olderCalculationRows(older, "Approved Total"))).toEqual([
      "Subtotal $126.50",
      "Discount $5.00",
      "Tax $8.00",
      "Approved Total $129.50",
    ]);
  });
});

describe("purchase lists", () => {
  const line = (fields: Partial<EstimateSnapshotLine>): EstimateSnapshotLine => ({
    ...newEstimateLine("material"),
    cost_cents: 0,
    missing_price: false,
    ...fields,
  });
  const lines = [
    line({ description: "Studs", quantity: "24", supplier_name: "Summit", sku: "S-1", cost_cents: 9336 }),
    line({ description: "Crew", kind: "labor", unit: "hour", cost_cents: 50000 }),
    line({ description: "Anchors", quantity: "2", unit: "box", cost_cents: 0, missing_price: true }),
    line({ description: "Plates", quantity: "4", supplier_name: "Summit", sku: "S-2", cost_cents: 1000 }),
  ];

  it("groups material lines by supplier in the order of their first line, unpriced ones as manual", () => {
    const groups = purchaseGroups(snapshot({ lines }));
    expect(groups.map((group) => [group.name, group.totalCents, group.lines.length])).toEqual([
      ["Summit", 10336, 2],
      ["Manual / unassigned", 0, 1],
    ]);
    expect(purchaseLineText(groups[1].lines[0])).toBe("2 box · Anchors · SKU — · $0.00 · Missing supplier price");
    expect(purchaseListsText(groups)).toBe(
      "Summit\n24 each | S-1 | Studs | $93.36\n4 each | S-2 | Plates | $10.00\n\nManual / unassigned\n2 box |  | Anchors | $0.00",
    );
  });

  it("copies an empty text when there is no material line", () => {
    expect(purchaseListsText(purchaseGroups(snapshot({ lines: [lines[1]] })))).toBe("");
  });
});
