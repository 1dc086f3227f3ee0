import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { draftLine, estimateDraft } from "../src/store/seed/financeDocuments.mjs";
import { useService } from "./support.mjs";

const BASE = "/finance/businesses/2";

const line = (fields) => draftLine("material", "", "1", { unit_price: "0", taxable: true, source: "manual", ...fields });
const draft = (fields = {}) =>
  estimateDraft({
    title: "Porch",
    customer: "Rosa",
    company_contact: "",
    terms: "",
    discount: "5",
    discount_mode: "percent",
    lines: [
      line({ quantity: "3", unit_price: "10.01" }),
      line({ kind: "labor", unit: "hour", quantity: "1.5", unit_price: "40", taxable: false }),
    ],
    ...fields,
  });

describe("stand-in: estimates, calculation, approval, revisions and change orders", () => {
  const service = useService();
  let admin;
  beforeEach(async () => (admin = await service.signIn("avery.admin@velmora.test")));
  const call = (method, path, body, token = admin) => service.request(method, `${BASE}${path}`, { token, body });

  it("calculates cost, overhead, markup, a percent discount of the cost and tax on the taxable share, each rounded once", async () => {
    const { status, json } = await call("POST", "/estimates/preview", draft());
    assert.equal(status, 200);
    // cost 30.03 + 60.00; overhead 10 % = 9.003 → 9.00; profit 15 % of 99.03 = 14.8545 → 14.85;
    // discount 5 % of 90.03 = 4.5015 → 4.50; tax 8.25 % of 30.03/90.03 × 109.38 = 3.00997 → 3.01
    assert.deepEqual(json.totals, {
      cost_cents: 9003,
      discount_cents: 450,
      overhead_cents: 900,
      subtotal_cents: 11388,
      tax_cents: 301,
      total_cents: 11239,
    });
    assert.deepEqual(
      json.lines.map((entry) => entry.cost_cents),
      [3003, 6000],
    );
    assert.deepEqual(json.missing_lines, []);
    assert.equal(json.expected_version, undefined);
  });

  it("prices automatic lines by unit and key (case aside), the chosen supplier's product, and flags missing prices", async () => {
    const products = (await call("GET", "/products")).json;
    const suppliers = (await call("GET", "/suppliers")).json;
    const studs = products.filter((product) => product.unit === "each" && product.equivalence_key === "2X4-8-SPF");
    const lowest = Math.min(...studs.map((product) => product.price_cents));
    const second = suppliers[1];
    const ofSecond = Math.min(
      ...studs.filter((product) => product.supplier_id === second.id).map((product) => product.price_cents),
    );
    const chosen = products.find((product) => product.supplier_id === second.id && product.unit === "sheet");
    const lines = [
      line({ source: "auto", quantity: "2", equivalence_key: "2x4-8-spf" }),
      line({ source: "supplier", product_id: chosen.id, unit: "sheet" }),
      line({ source: "auto", equivalence_key: "" }),
      line({ source: "auto", unit: "box", equivalence_key: "2X4-8-SPF" }),
    ];
    const plain = { overhead_enabled: false, profit_enabled: false, discount_mode: "none", tax_percent: "0", lines };
    const lowestAnswer = (await call("POST", "/estimates/preview", draft(plain))).json;
    assert.deepEqual(
      lowestAnswer.lines.map((entry) => [entry.cost_cents, entry.missing_price]),
      [
        [2 * lowest, false],
        [chosen.price_cents, false],
        [0, true],
        [0, true],
      ],
    );
    assert.equal(lowestAnswer.lines[1].supplier_abbreviation, second.abbreviation);
    assert.equal(lowestAnswer.lines[1].sku, chosen.sku);
    assert.deepEqual(
      lowestAnswer.missing_lines.map((entry) => entry.line),
      [3, 4],
    );
    const single = (await call("POST", "/estimates/preview", draft({ ...plain, strategy: "single", supplier_id: second.id })))
      .json;
    assert.equal(single.lines[0].cost_cents, 2 * ofSecond);
  });

  it("refuses amounts with field locations: negatives, too many decimal places, no number, a margin of 100 %", async () => {
    const cases = [
      [{ tax_percent: "-1" }, ["body", "tax_percent"], "greater_than_equal"],
      [{ tax_percent: "8.1234567" }, ["body", "tax_percent"], "decimal_max_places"],
      [{ profit_percent: "1.2345" }, ["body", "profit_percent"], "decimal_max_places"],
      [{ lines: [line({ unit_price: "1.005" })] }, ["body", "lines", 0, "unit_price"], "decimal_max_places"],
      [{ lines: [line({ quantity: "" })] }, ["body", "lines", 0, "quantity"], "decimal_parsing"],
      [{ lines: [line({ quantity: "-2" })] }, ["body", "lines", 0, "quantity"], "greater_than_equal"],
      [{ profit_mode: "margin", profit_percent: "100" }, ["body", "profit_percent"], "less_than"],
      [{ logo_url: "javascript:alert(1)" }, ["body", "logo_url"], "value_error"],
      [{ project_id: 999999 }, ["body", "project_id"], "value_error"],
    ];
    for (const [fields, loc, type] of cases) {
      const { status, json } = await call("POST", "/estimates/preview", draft(fields));
      assert.equal(status, 422, JSON.stringify(fields));
      assert.deepEqual(
        json.detail.map((error) => [error.loc, error.type]),
        [[loc, type]],
        JSON.stringify(fields),
      );
    }
  });

  it("creates, updates with the version it saw, refuses a stale version, approves, and freezes the approved estimate", async () => {
    const made = await call("POST", "/estimates", draft());
    assert.equal(made.status, 201);
    assert.deepEqual([made.json.kind, made.json.status, made.json.version, made.json.parent_id], ["estimate", "draft", 1, null]);
    const preview = (await call("POST", "/estimates/preview", draft())).json;
    assert.equal(JSON.stringify(made.json.snapshot), JSON.stringify(preview), "stored and preview snapshots share one shape");
    const id = made.json.id;
    const updated = await call("PUT", `/estimates/${id}`, draft({ title: "Porch and steps", expected_version: 1 }));
    assert.equal(updated.json.version, 2);
    assert.equal((await call("PUT", `/estimates/${id}`, draft({ expected_version: 1 }))).status, 409);
    const approval = { expected_version: 2, approved_by: "Rosa", reference: "Signed copy", approved_on: "2020-01-01" };
    assert.equal((await call("POST", `/estimates/${id}/approve`, { ...approval, approved_on: "2999-01-01" })).status, 422);
    assert.equal((await call("POST", `/estimates/${id}/approve`, { ...approval, expected_version: 1 })).status, 409);
    const approved = await call("POST", `/estimates/${id}/approve`, approval);
    assert.deepEqual([approved.json.status, approved.json.version], ["approved", 3]);
    assert.equal((await call("PUT", `/estimates/${id}`, draft({ expected_version: 3 }))).status, 409);
    const kinds = (await call("GET", "/history")).json.filter((event) => event.estimate_id === id).map((event) => event.kind);
    assert.deepEqual(kinds.sort(), ["estimate_approved", "estimate_created", "estimate_updated"]);
  });

  it("revises and extends only approved estimates; change orders hang under an estimate, never under another change order", async () => {
    const made = (await call("POST", "/estimates", draft())).json;
    assert.equal((await call("POST", `/estimates/${made.id}/revise`)).status, 409);
    assert.equal((await call("POST", `/estimates/${made.id}/change-orders`, draft())).status, 409);
    await call("POST", `/estimates/${made.id}/approve`, {
      expected_version: 1,
      approved_by: "R",
      reference: "E",
      approved_on: "2020-01-01",
    });
    const revision = (await call("POST", `/estimates/${made.id}/revise`)).json;
    assert.deepEqual([revision.kind, revision.status, revision.parent_id, revision.version], ["estimate", "draft", made.id, 1]);
    assert.deepEqual(revision.snapshot, made.snapshot);
    const order = (await call("POST", `/estimates/${made.id}/change-orders`, draft({ title: "Change order · Porch" }))).json;
    assert.deepEqual([order.kind, order.parent_id, order.snapshot.title], ["change_order", made.id, "Change order · Porch"]);
    await call("POST", `/estimates/${order.id}/approve`, {
      expected_version: 1,
      approved_by: "R",
      reference: "E",
      approved_on: "2020-01-01",
    });
    assert.equal((await call("POST", `/estimates/${order.id}/change-orders`, draft())).status, 409);
  });

  it("seeds every estimate shape and a deposit invoice whose figures come from its estimate, and refuses a reader's writes", async () => {
    const estimates = (await call("GET", "/estimates")).json;
    const approved = estimates.filter((estimate) => estimate.status === "approved");
    assert.ok(
      approved.some((estimate) => estimate.parent_id !== null && estimate.kind === "estimate"),
      "an approved revision",
    );
    assert.ok(estimates.filter((estimate) => estimate.kind === "change_order").length >= 2);
    assert.ok(
      estimates.some((estimate) => !("overhead_enabled" in estimate.snapshot)),
      "an older snapshot",
    );
    assert.ok(estimates.some((estimate) => estimate.snapshot.profit_mode === "margin"));
    assert.ok(estimates.some((estimate) => estimate.snapshot.missing_lines.length > 0));
    const [invoice] = (await call("GET", "/invoices")).json;
    const total = estimates.find((estimate) => estimate.id === invoice.estimate_id).snapshot.totals.total_cents;
    assert.equal(invoice.snapshot.remaining_after_cents, total - invoice.amount_cents);
    assert.equal(invoice.balance_cents, invoice.amount_cents - invoice.paid_cents);
    assert.ok(invoice.history.some((event) => event.kind === "payment_reversed"));
    const reader = await service.signIn("eli.employee@velmora.test");
    assert.equal((await call("POST", "/estimates/preview", draft(), reader)).status, 403);
    assert.equal((await call("POST", `/estimates/${approved[0].id}/revise`, undefined, reader)).status, 403);
  });
});
