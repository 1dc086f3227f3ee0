import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

describe("stand-in: businesses and the personal workspace", () => {
  const service = useService();
  let token;
  beforeEach(async () => (token = await service.signIn()));

  const call = (method, path, body) => service.request(method, path, { token, body });

  it("lists the seeded personal entry and three businesses with the active and primary ids", async () => {
    const { status, json } = await call("GET", "/businesses");
    assert.equal(status, 200);
    assert.deepEqual(
      json.businesses.map((business) => [business.name, business.is_personal]),
      [
        ["Personal", true],
        ["Summit Roofing Co.", false],
        ["Canyon Remodeling", false],
        ["Ridgeline Gutters", false],
      ],
    );
    assert.equal(json.active_business_id, 2);
    assert.equal(json.primary_business_id, 2);
  });

  it("creates, edits, activates, deletes and restores a business", async () => {
    const created = await call("POST", "/businesses", {
      name: " Ridge Electric ",
      icon: "RE",
      color: "#123456",
      logo_url: null,
      timezone: "America/Chicago",
      work_days: [1, 2, 3],
      hours_per_workday: 7.5,
    });
    assert.equal(created.status, 201);
    assert.equal(created.json.name, "Ridge Electric");
    const id = created.json.id;

    assert.equal((await call("PATCH", `/businesses/${id}`, { color: "#abcdef" })).json.color, "#abcdef");
    assert.equal((await call("POST", `/businesses/${id}/activate`)).status, 200);
    assert.equal((await call("GET", "/businesses")).json.active_business_id, id);

    const removed = await call("DELETE", `/businesses/${id}`);
    assert.equal(removed.status, 204);
    assert.equal(removed.text, "");
    const deleted = await call("GET", "/businesses/deleted");
    assert.ok(Array.isArray(deleted.json), "the deleted list is a bare list");
    assert.deepEqual(
      deleted.json.map((business) => business.id),
      [id],
    );
    assert.notEqual((await call("GET", "/businesses")).json.active_business_id, id);

    assert.equal((await call("POST", `/businesses/${id}/restore`)).status, 200);
    assert.deepEqual((await call("GET", "/businesses/deleted")).json, []);
  });

  for (const [name, body, field] of [
    ["a blank name", { name: "   " }, "name"],
    ["a long icon", { name: "A", icon: "ABCDEFGHIJKLM" }, "icon"],
    ["a colour that is not hex", { name: "A", color: "red" }, "color"],
    ["a work day out of range", { name: "A", work_days: [7] }, "work_days"],
  ]) {
    it(`refuses a business with ${name}`, async () => {
      const answer = await call("POST", "/businesses", body);
      assert.equal(answer.status, 422);
      assert.deepEqual(
        answer.json.detail.map((error) => error.loc),
        [["body", field]],
      );
    });
  }

  describe("deletion with work still open", () => {
    const newBusinessId = async () => (await call("POST", "/businesses", { name: "Ridge Electric" })).json.id;
    const openShift = (businessId) =>
      service.store.table("time-entries").insert({
        customer_id: 1,
        business_id: businessId,
        user_id: 1,
        clock_in_at: service.store.now().toISOString(),
        clock_out_at: null,
      });
    const invoice = (businessId, amount) =>
      service.store
        .table("finance-invoices")
        .insert({ customer_id: 1, business_id: businessId, estimate_id: null, kind: "final", amount_cents: amount });
    const payment = (businessId, invoiceId, kind, amount) =>
      service.store.table("finance-events").insert({
        customer_id: 1,
        business_id: businessId,
        invoice_id: invoiceId,
        kind,
        detail: { amount_cents: amount },
        created_at: service.store.now().toISOString(),
      });

    it("refuses a seeded business with running shifts and unpaid invoices, explaining both and changing nothing", async () => {
      const refused = await call("DELETE", "/businesses/3");
      assert.equal(refused.status, 409);
      assert.match(
        refused.json.detail,
        /^Canyon Remodeling cannot be deleted while it has open records: 2 shifts still clocked in and \d+ invoices with a balance due\. First clock out the open shifts and record or reverse the payments still due\.$/,
      );
      assert.deepEqual((await call("GET", "/businesses/deleted")).json, []);
      assert.ok((await call("GET", "/businesses")).json.businesses.some((business) => business.id === 3));
    });

    it("deletes the seeded business opened days ago: nothing is open in it", async () => {
      const opened = (await call("GET", "/businesses")).json.businesses.find((business) => business.name === "Ridgeline Gutters");
      assert.equal((await call("DELETE", `/businesses/${opened.id}`)).status, 204);
      assert.deepEqual(
        (await call("GET", "/businesses/deleted")).json.map((business) => business.name),
        ["Ridgeline Gutters"],
      );
    });

    /** @type {[name: string, open: (businessId: number) => void, expected: string][]} */
    const openWork = [
      [
        "one running shift",
        (id) => openShift(id),
        "Ridge Electric cannot be deleted while it has open records: 1 shift still clocked in. First clock out the open shifts.",
      ],
      [
        "an invoice partly paid",
        (id) => payment(id, invoice(id, 5000).id, "payment_recorded", 4999),
        "Ridge Electric cannot be deleted while it has open records: 1 invoice with a balance due. First record or reverse the payments still due.",
      ],
      [
        "an invoice whose payment was reversed",
        (id) => {
          const { id: invoiceId } = invoice(id, 5000);
          payment(id, invoiceId, "payment_recorded", 5000);
          payment(id, invoiceId, "payment_reversed", 5000);
        },
        "Ridge Electric cannot be deleted while it has open records: 1 invoice with a balance due. First record or reverse the payments still due.",
      ],
    ];
    for (const [name, open, expected] of openWork) {
      it(`refuses a business with ${name}`, async () => {
        const id = await newBusinessId();
        open(id);
        const refused = await call("DELETE", `/businesses/${id}`);
        assert.deepEqual([refused.status, refused.json.detail], [409, expected]);
      });
    }

    it("deletes once the shifts are clocked out and the invoices paid in full; other businesses' open work does not count", async () => {
      const id = await newBusinessId();
      const shift = openShift(id);
      const { id: invoiceId } = invoice(id, 5000);
      openShift(2);
      assert.equal((await call("DELETE", `/businesses/${id}`)).status, 409);
      shift.clock_out_at = service.store.now().toISOString();
      payment(id, invoiceId, "payment_recorded", 5000);
      assert.equal((await call("DELETE", `/businesses/${id}`)).status, 204);
    });
  });

  it("keeps the personal entry and answers 404 for unknown ids", async () => {
    assert.equal((await call("DELETE", "/businesses/1")).status, 400);
    assert.equal((await call("PATCH", "/businesses/99", { name: "X" })).status, 404);
    assert.equal((await call("POST", "/businesses/abc/activate")).status, 404);
  });

  it("keeps each user's personal workspace and validates its name and colour", async () => {
    assert.deepEqual((await call("GET", "/personal-workspace")).json, { name: "Personal", color: "#28534f" });
    const saved = await call("PATCH", "/personal-workspace", { name: "  Home Jobs ", color: "#112233" });
    assert.deepEqual(saved.json, { name: "Home Jobs", color: "#112233" });
    assert.equal((await call("PATCH", "/personal-workspace", { name: "x".repeat(81) })).status, 422);
    assert.equal((await call("PATCH", "/personal-workspace", { color: "#12345" })).status, 422);

    const crew = await service.signIn("crew@velmora.test");
    const theirs = await service.request("GET", "/personal-workspace", { token: crew });
    assert.deepEqual(theirs.json, { name: "Personal", color: "#28534f" });
  });

  it("answers every route with 401 without a token", async () => {
    for (const [method, path] of [
      ["GET", "/businesses"],
      ["POST", "/businesses"],
      ["GET", "/businesses/deleted"],
      ["PATCH", "/businesses/2"],
      ["DELETE", "/businesses/2"],
      ["POST", "/businesses/2/activate"],
      ["POST", "/businesses/2/restore"],
      ["GET", "/personal-workspace"],
      ["PATCH", "/personal-workspace"],
    ]) {
      assert.equal((await service.request(method, path)).status, 401, `${method} ${path}`);
    }
  });
});
