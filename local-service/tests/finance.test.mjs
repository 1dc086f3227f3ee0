import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { xlsxBytes } from "./xlsxFixture.mjs";

const BASE = "/finance/businesses/2";
const csv = (text) => Buffer.from(text, "utf8").toString("base64");

describe("stand-in: finance suppliers, price imports, history and messages", () => {
  const service = useService();
  let admin;
  beforeEach(async () => (admin = await service.signIn("avery.admin@velmora.test")));

  const call = (method, path, body, token = admin) => service.request(method, `${BASE}${path}`, { token, body });

  it("seeds suppliers, about 300 products with manual ones and mixed-case keys, every history kind and messages", async () => {
    const suppliers = (await call("GET", "/suppliers")).json;
    const products = (await call("GET", "/products")).json;
    assert.ok(suppliers.length >= 3 && suppliers.length <= 4);
    assert.ok(products.length >= 250 && products.length <= 350, `${products.length} products`);
    assert.ok(products.some((product) => product.manual) && products.some((product) => !product.manual));
    assert.ok(
      products.some((product) => /[A-Z]/.test(product.equivalence_key ?? "")) &&
        products.some((product) => /[a-z]/.test(product.equivalence_key ?? "")),
    );
    const kinds = new Set((await call("GET", "/history")).json.map((event) => event.kind));
    for (const kind of ["invoice_issued", "payment_recorded", "payment_reversed", "ledger_export"])
      assert.ok(kinds.has(kind), kind);
    assert.ok((await call("GET", "/messages")).json.length >= 2);
  });

  it("validates suppliers with field locations and lets an admin add, rename and delete one with its products", async () => {
    const bad = await call("POST", "/suppliers", { name: "x".repeat(201), abbreviation: "no spaces!" });
    assert.equal(bad.status, 422);
    assert.deepEqual(bad.json.detail.map((error) => error.loc).sort(), [
      ["body", "abbreviation"],
      ["body", "name"],
    ]);
    const made = await call("POST", "/suppliers", { name: "Pine Lumber", abbreviation: "PL_1" });
    assert.equal(made.status, 201);
    assert.equal(
      (await call("PATCH", `/suppliers/${made.json.id}`, { name: "Pine Lumber Co", abbreviation: "PLC" })).status,
      200,
    );
    await call("POST", `/suppliers/${made.json.id}/products`, {
      sku: "A1",
      description: "Stud",
      unit: "each",
      equivalence_key: "",
      unit_price: "3.5",
    });
    assert.equal((await call("DELETE", `/suppliers/${made.json.id}`)).status, 204);
    const products = (await call("GET", "/products")).json;
    assert.ok(!products.some((product) => product.supplier_id === made.json.id));
  });

  it("stores a hand-entered price exactly in cents and marks it manual", async () => {
    const [supplier] = (await call("GET", "/suppliers")).json;
    const saved = await call("POST", `/suppliers/${supplier.id}/products`, {
      sku: "M-1",
      description: "Hinge",
      unit: "each",
      equivalence_key: "HINGE",
      unit_price: "1.01",
    });
    assert.equal(saved.json.price_cents, 101);
    assert.equal(saved.json.manual, true);
    const refused = await call("POST", `/suppliers/${supplier.id}/products`, {
      sku: "M-2",
      description: "Hinge",
      unit: "each",
      unit_price: "1.005",
    });
    assert.equal(refused.status, 422);
  });

  it("refuses every finance write of a non-admin reader, any access without the area and another customer’s business", async () => {
    const reader = await service.signIn("eli.employee@velmora.test");
    assert.equal((await call("GET", "/suppliers", undefined, reader)).status, 200);
    assert.equal((await call("POST", "/suppliers", { name: "X", abbreviation: "X" }, reader)).status, 403);
    assert.equal((await call("POST", "/messages", { title: "T", body: "B" }, reader)).status, 403);
    const crew = await service.signIn("crew@velmora.test");
    assert.equal((await call("GET", "/suppliers", undefined, crew)).status, 403);
    const otherCustomer = await service.signIn("admin@harborline.test");
    assert.equal((await call("GET", "/suppliers", undefined, otherCustomer)).status, 404);
  });

  it("previews a CSV with a proposed mapping and counts, refuses a stale hash, then applies and preserves manual prices", async () => {
    const [supplier] = (await call("GET", "/suppliers")).json;
    const products = (await call("GET", "/products")).json.filter((product) => product.supplier_id === supplier.id);
    const manual = products.find((product) => product.manual);
    const plain = products.find((product) => !product.manual);
    const file = csv(
      `Item,Description,UOM,Price,Spec\n${plain.sku},Updated,each,9.99,K1\n${manual.sku},Kept,each,1.00,\nNEW-1,"New, quoted",box,12,K2\n`,
    );
    const upload = { filename: "prices.csv", content_base64: file, mapping: {} };
    const first = (await call("POST", `/suppliers/${supplier.id}/imports/preview`, upload)).json;
    assert.deepEqual(first.headers, ["Item", "Description", "UOM", "Price", "Spec"]);
    assert.deepEqual(first.errors, []);
    assert.deepEqual(first.counts, { add: 1, update: 1, preserve_manual: 1 });
    assert.equal(first.mapping.equivalence_key, undefined);
    const mapped = { ...upload, mapping: { ...first.mapping, equivalence_key: "Spec" } };
    const stale = await call("POST", `/suppliers/${supplier.id}/imports/apply`, { ...mapped, preview_hash: first.preview_hash });
    assert.equal(stale.status, 409);
    const second = (await call("POST", `/suppliers/${supplier.id}/imports/preview`, mapped)).json;
    assert.equal(
      (await call("POST", `/suppliers/${supplier.id}/imports/apply`, { ...mapped, preview_hash: second.preview_hash })).status,
      200,
    );
    const after = (await call("GET", "/products")).json;
    assert.equal(after.find((product) => product.id === plain.id).price_cents, 999);
    assert.equal(after.find((product) => product.id === manual.id).price_cents, manual.price_cents);
    assert.equal(after.find((product) => product.sku === "NEW-1").equivalence_key, "K2");
  });

  it("previews and applies an XLSX price sheet like a CSV: numbers as their decimal text, a third decimal refused", async () => {
    const [supplier] = (await call("GET", "/suppliers")).json;
    const sheet = xlsxBytes([
      ["SKU", "Description", "Unit", "Unit Price", "Specification Key"],
      ["X-1", "Cedar board", "each", 12.5, "CEDAR-1x6"],
      [1002, "Lag bolt & washer", "box", "3.10", ""],
    ]);
    const upload = { filename: "Prices.XLSX", content_base64: sheet.toString("base64"), mapping: {} };
    const preview = (await call("POST", `/suppliers/${supplier.id}/imports/preview`, upload)).json;
    assert.deepEqual(preview.errors, []);
    assert.equal(preview.mapping.equivalence_key, "Specification Key");
    assert.deepEqual(
      preview.rows.map((row) => [row.sku, row.unit_price, row.action]),
      [
        ["X-1", "12.5", "add"],
        ["1002", "3.10", "add"],
      ],
    );
    assert.equal(
      (await call("POST", `/suppliers/${supplier.id}/imports/apply`, { ...upload, preview_hash: preview.preview_hash })).status,
      200,
    );
    const products = (await call("GET", "/products")).json;
    assert.equal(products.find((product) => product.sku === "X-1").price_cents, 1250);
    assert.equal(products.find((product) => product.sku === "1002").price_cents, 310);
    const thirdDecimal = xlsxBytes([
      ["sku", "description", "unit", "price"],
      ["Y", "Y", "each", 1.005],
    ]);
    const refused = (
      await call("POST", `/suppliers/${supplier.id}/imports/preview`, {
        filename: "y.xlsx",
        content_base64: thirdDecimal.toString("base64"),
        mapping: {},
      })
    ).json;
    assert.equal(refused.errors.length, 1);
  });

  it("answers row errors, preview errors for an unreadable sheet and another file type, and refuses a file above 5 MB", async () => {
    const [supplier] = (await call("GET", "/suppliers")).json;
    const path = `/suppliers/${supplier.id}/imports/preview`;
    const rows = (
      await call("POST", path, {
        filename: "p.csv",
        content_base64: csv("sku,description,unit,unit price\nA,B,each,abc\n,B,each,1\n"),
        mapping: {},
      })
    ).json;
    assert.equal(rows.errors.length, 2);
    const sheet = (await call("POST", path, { filename: "p.xlsx", content_base64: csv("PK"), mapping: {} })).json;
    assert.deepEqual(sheet.errors, ["The spreadsheet could not be read. Save it again as XLSX or CSV and upload it again."]);
    const other = (await call("POST", path, { filename: "p.ods", content_base64: csv("x"), mapping: {} })).json;
    assert.deepEqual(other.errors, ["Only CSV and XLSX price files can be imported."]);
    const big = await call("POST", path, {
      filename: "big.csv",
      content_base64: Buffer.alloc(5_000_001, 65).toString("base64"),
      mapping: {},
    });
    assert.equal(big.status, 413);
    assert.equal(big.json.detail, "File must be at most 5 MB.");
  });

  it("saves a small-print message trimmed", async () => {
    assert.equal((await call("POST", "/messages", { title: " Terms ", body: "  Net 15.  " })).status, 201);
    const messages = (await call("GET", "/messages")).json;
    assert.deepEqual(messages.at(-1), { id: messages.at(-1).id, title: "Terms", body: "Net 15." });
  });
});
