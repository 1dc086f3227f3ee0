// @vitest-environment node
import type { EstimateDraftLine, SupplierProduct } from "../api/financeRecords";
import { newEstimateDraft, newEstimateLine } from "./estimateDraft";
import {
  calculationBody,
  candidateProducts,
  changeKey,
  decimalTextToCents,
  lineSupplier,
  marginAsMarkup,
  pickPricing,
  sortedJson,
  unitPriceCents,
} from "./estimateRules";

const product = (fields: Partial<SupplierProduct>): SupplierProduct => ({
  id: 1,
  supplier_id: 1,
  sku: "S",
  description: "D",
  unit: "each",
  equivalence_key: "",
  price_cents: 100,
  manual: false,
  updated_at: "2026-01-01T00:00:00Z",
  ...fields,
});
const line = (fields: Partial<EstimateDraftLine> = {}): EstimateDraftLine => ({ ...newEstimateLine("material"), ...fields });

describe("the calculation body", () => {
  it("gives blank texts stand-in words and leaves the draft and every other field as typed", () => {
    const draft = {
      ...newEstimateDraft(),
      title: "  ",
      customer: "",
      tax_percent: "8.250",
      lines: [line({ description: " " }), line({ description: " Studs " })],
    };
    const body = calculationBody(draft);
    expect([body.title, body.customer, body.lines.map((entry) => entry.description), body.tax_percent]).toEqual([
      "Untitled Estimate",
      "Customer",
      ["Line 1", "Studs"],
      "8.250",
    ]);
    expect(draft.title).toBe("  ");
    expect(draft.lines[0].description).toBe(" ");
  });
});

describe("line pricing", () => {
  const products = [
    product({ id: 1, unit: "EACH", equivalence_key: "2X4-8" }),
    product({ id: 2, unit: "each", equivalence_key: "2x4-8", supplier_id: 2, price_cents: 1250 }),
    product({ id: 3, unit: "box", equivalence_key: "2X4-8" }),
    product({ id: 4, unit: "each", equivalence_key: "OTHER", price_cents: 1000 }),
  ];

  it.each([
    ["unit and key, case aside", line({ equivalence_key: "2x4-8" }), [1, 2]],
    ["every product of the unit without a key", line(), [1, 2, 4]],
    ["nothing of another unit", line({ unit: "bag" }), []],
  ])("candidates: %s", (_name, entry, ids) => {
    expect(candidateProducts(entry, products).map((candidate) => candidate.id)).toEqual(ids);
  });

  it("picks a product as a material supplier line with its price as the shortest decimal text and its key", () => {
    expect(pickPricing("2", products)).toEqual({
      kind: "material",
      source: "supplier",
      product_id: 2,
      unit_price: "12.5",
      equivalence_key: "2x4-8",
    });
    expect(pickPricing("4", products).unit_price).toBe("10");
    expect(pickPricing("auto", products)).toEqual({ kind: "material", source: "auto", product_id: null });
    expect(pickPricing("manual", products)).toEqual({ source: "manual", product_id: null });
  });

  it("a new key drops the product and sends a product-priced line back to the strategy", () => {
    expect(changeKey(line({ source: "supplier", product_id: 2 }), "K")).toEqual({
      equivalence_key: "K",
      product_id: null,
      source: "auto",
    });
    expect(changeKey(line({ source: "manual" }), "K").source).toBe("manual");
  });

  it("names the calculated supplier first, then the chosen product's, else Auto or Manual", () => {
    const suppliers = [{ id: 2, name: "Ridge Hardware", abbreviation: "RH" }];
    expect(
      lineSupplier(
        line({ product_id: 2, source: "supplier" }),
        { supplier_abbreviation: "SL", supplier_name: "Summit" },
        products,
        suppliers,
      ),
    ).toEqual({
      text: "SL",
      title: "Summit",
    });
    expect(lineSupplier(line({ product_id: 2, source: "supplier" }), undefined, products, suppliers)).toEqual({
      text: "RH",
      title: "Ridge Hardware",
    });
    expect(lineSupplier(line({ source: "auto" }), undefined, products, suppliers).text).toBe("Auto");
    expect(lineSupplier(line(), undefined, products, suppliers).text).toBe("Manual");
  });
});

describe("exact money texts", () => {
  it.each([
    [1000, "3", 333],
    [1001, "3", 334],
    [5, "2", 3],
    [1000, "0.5", 2000],
    [100, "1.5", 67],
    [-1001, "3", -334],
  ])("%i cents over %s units is %i cents a unit", (amount, quantity, cents) => {
    expect(unitPriceCents(amount, quantity)).toBe(cents);
  });

  it.each(["0", "0.000", "", "abc", "-2", "1e3"])("a quantity of %j has no unit price", (quantity) => {
    expect(unitPriceCents(1000, quantity)).toBeNull();
  });

  it.each([
    ["12.5", 1250],
    ["1.005", 101],
    ["1.004", 100],
    ["0.125", 13],
    ["19.99", 1999],
    ["7", 700],
    ["x", null],
  ])("decimal text %s is %s cents", (text, cents) => {
    expect(decimalTextToCents(text)).toBe(cents);
  });

  it.each([
    ["20", "25.000"],
    ["50", "100.000"],
    ["33.3", "49.925"],
    ["100", "100"],
    ["150", "150"],
  ])("a margin of %s %% shows as a markup of %s", (margin, markup) => {
    expect(marginAsMarkup(margin)).toBe(markup);
  });
});

it("compares records without regard to key order", () => {
  expect(sortedJson({ b: 1, a: { d: [1, { f: 2, e: 3 }], c: null } })).toBe(
    sortedJson({ a: { c: null, d: [1, { e: 3, f: 2 }] }, b: 1 }),
  );
  expect(sortedJson({ a: 1 })).not.toBe(sortedJson({ a: 2 }));
});
