import type { PriceImportPreview, SupplierProduct } from "@/features/finance/api/financeRecords";
import {
  MAPPING_CHANGED,
  canApplyImport,
  changeMapping,
  errorLines,
  matchingProducts,
  readFileBase64,
} from "./supplierLibraryRules";

const product = (fields: Partial<SupplierProduct>): SupplierProduct => ({
  id: 1,
  supplier_id: 1,
  sku: "A-1",
  description: "Stud",
  unit: "each",
  equivalence_key: null,
  price_cents: 100,
  manual: false,
  updated_at: "2026-01-01T00:00:00Z",
  ...fields,
});

const preview = (fields: Partial<PriceImportPreview> = {}): PriceImportPreview => ({
  headers: ["Item", "Desc", "Price"],
  mapping: { sku: "Item", description: "Desc" },
  counts: {},
  errors: [],
  rows: [{ sku: "A", description: "B", unit: "each", previous_price_cents: null, unit_price: "1", action: "add" }],
  preview_hash: "h",
  ...fields,
});

describe("supplier library rules", () => {
  it("matches description, sku and specification key case aside, for the chosen supplier only", () => {
    const products = [
      product({ id: 1, equivalence_key: "2X4-8" }),
      product({ id: 2, description: "2x4 stud" }),
      product({ id: 3, sku: "ZZ" }),
      product({ id: 4, supplier_id: 2, description: "2x4 other supplier" }),
    ];
    expect(matchingProducts(products, 1, "2x4").map((entry) => entry.id)).toEqual([1, 2]);
    expect(matchingProducts(products, 1, "").length).toBe(3);
  });

  it("overlays the upload's mapping on the preview's and blocks the apply until previewed again", () => {
    const upload = { filename: "p.csv", content_base64: "", mapping: { description: "Price" } };
    const next = changeMapping(upload, preview(), "unit_price", "Price");
    expect(next.upload.mapping).toEqual({ sku: "Item", description: "Price", unit_price: "Price" });
    expect(next.preview).toMatchObject({ preview_hash: "", errors: [MAPPING_CHANGED] });
    expect(canApplyImport(next.preview, false)).toBe(false);
  });

  it.each([
    [preview(), false, true],
    [preview(), true, false],
    [preview({ errors: ["Row 2: bad"] }), false, false],
    [preview({ rows: [] }), false, false],
    [preview({ preview_hash: "" }), false, false],
    [null, false, false],
  ])("apply allowed for %#", (shown, busy, allowed) => expect(canApplyImport(shown, busy)).toBe(allowed));

  it("shows 20 errors and a count line beyond them", () => {
    const lines = errorLines(Array.from({ length: 23 }, (_, index) => `e${index}`));
    expect(lines.shown).toHaveLength(20);
    expect(lines.total).toBe("23 errors total. Correct the file and upload again.");
    expect(errorLines(["a"]).total).toBeNull();
  });

  it("counts every error of a large file from the service's count, though it names only the first", () => {
    const named = Array.from({ length: 200 }, (_, index) => `e${index}`);
    expect(errorLines(named, 250_000)).toEqual({
      shown: named.slice(0, 20),
      total: "250000 errors total. Correct the file and upload again.",
    });
    const remapped = changeMapping(
      { filename: "p.csv", content_base64: "", mapping: {} },
      preview({ errors: named, error_count: 250_000 }),
      "sku",
      "Item",
    ).preview;
    expect(errorLines(remapped.errors, remapped.error_count).total).toBeNull();
  });

  it("reads a file as standard Base64", async () => {
    expect(await readFileBase64(new Blob(["sku,price\nA,1\n"]))).toBe(btoa("sku,price\nA,1\n"));
  });
});
