import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

const BASE = "/finance/businesses/2";
const READER = "eli.employee@velmora.test";

describe("stand-in: invoices, payments and reversals", () => {
  const service = useService();
  let admin;
  let keys = 0;
  beforeEach(async () => (admin = await service.signIn("avery.admin@velmora.test")));
  const call = (method, path, body, token = admin) => service.request(method, `${BASE}${path}`, { token, body });
  const key = () => `key-${(keys += 1)}`;
  const estimates = async () => (await call("GET", "/estimates")).json;
  const invoices = async () => (await call("GET", "/invoices")).json;
  const unbilled = async () => (await estimates()).find((estimate) => estimate.snapshot.title === "Basement finish");
  const issue = (fields) =>
    call("POST", "/invoices", { kind: "deposit", due_on: "2026-12-31", small_print: "", request_key: key(), ...fields });
  const pay = (invoiceId, fields) =>
    call("POST", `/invoices/${invoiceId}/payments`, {
      paid_on: "2026-01-05",
      method: "check",
      reference: "1001",
      request_key: key(),
      ...fields,
    });
  const dollars = (cents) => `${Math.floor(cents / 100)}.${String(cents % 100).padStart(2, "0")}`;

  it("seeds about twenty invoices whose figures follow from their events and their approved work", async () => {
    const list = await invoices();
    const work = new Map((await estimates()).map((estimate) => [estimate.id, estimate]));
    assert.ok(list.length >= 18 && list.length <= 22, `${list.length} invoices`);
    const billed = new Map();
    for (const invoice of list) {
      const payments = invoice.history.filter((event) => event.kind.startsWith("payment_"));
      const paid = payments.reduce(
        (sum, event) => sum + (event.kind === "payment_recorded" ? 1 : -1) * Math.abs(event.detail.amount_cents),
        0,
      );
      assert.equal(invoice.paid_cents, paid, `INV-${invoice.id} paid`);
      assert.equal(invoice.balance_cents, invoice.amount_cents - paid, `INV-${invoice.id} balance`);
      const before = billed.get(invoice.estimate_id) ?? 0;
      assert.equal(invoice.snapshot.previously_billed_cents, before, `INV-${invoice.id} previously billed`);
      assert.equal(
        invoice.snapshot.remaining_after_cents,
        work.get(invoice.estimate_id).snapshot.totals.total_cents - before - invoice.amount_cents,
      );
      billed.set(invoice.estimate_id, before + invoice.amount_cents);
      assert.equal(work.get(invoice.estimate_id).status, "approved");
    }
    assert.ok(
      list.some((invoice) => invoice.balance_cents === 0),
      "paid off",
    );
    assert.ok(
      list.some((invoice) => invoice.paid_cents > 0 && invoice.balance_cents > 0),
      "partly paid",
    );
    assert.ok(
      list.some((invoice) => invoice.paid_cents === 0),
      "unpaid",
    );
    assert.ok(
      list.some((invoice) => invoice.history.some((event) => event.kind === "payment_reversed")),
      "a reversal",
    );
    assert.ok(
      new Set(
        list.map(
          (invoice) => invoice.snapshot.estimate.title === "Change order · Kitchen remodel" && invoice.history[0].detail.kind,
        ),
      ).has("change_order"),
    );
    const instants = list.flatMap((invoice) =>
      invoice.history.filter((event) => event.kind === "payment_recorded").map((event) => `${invoice.id} ${event.created_at}`),
    );
    assert.ok(instants.length > new Set(instants).size, "two payments of one invoice recorded at the same instant");
    const basement = await unbilled();
    assert.equal(list.filter((invoice) => invoice.estimate_id === basement.id).length, 0);
  });

  it("issues deposit, progress and final invoices within the approved total, each with its event in both histories", async () => {
    const work = await unbilled();
    const total = work.snapshot.totals.total_cents;
    const deposit = await issue({ estimate_id: work.id, amount: "1000", small_print: "Net 15" });
    assert.equal(deposit.status, 201);
    assert.deepEqual([deposit.json.amount_cents, deposit.json.paid_cents, deposit.json.balance_cents], [100000, 0, 100000]);
    assert.deepEqual(
      [
        deposit.json.snapshot.previously_billed_cents,
        deposit.json.snapshot.remaining_after_cents,
        deposit.json.snapshot.small_print,
      ],
      [0, total - 100000, "Net 15"],
    );
    const progress = await issue({ estimate_id: work.id, kind: "progress", amount: "250.5" });
    assert.equal(progress.json.amount_cents, 25050);
    const rest = total - 125050;
    // A final invoice bills exactly what is left; nothing may exceed it.
    /** @type {[fields: object, field: string, text: string][]} */
    const refusals = [
      [{ kind: "final", amount: dollars(rest - 1) }, "amount", `A final invoice bills the whole`],
      [{ kind: "progress", amount: dollars(rest + 1) }, "amount", "left to invoice"],
      [{ kind: "progress", amount: "0.00" }, "amount", "above $0.00"],
      [{ kind: "change_order", amount: "1" }, "kind", "Only a change order"],
      [{ kind: "progress", amount: "1.005" }, "amount", "pattern"],
    ];
    for (const [fields, field, text] of refusals) {
      const { status, json } = await issue({ estimate_id: work.id, ...fields });
      assert.equal(status, 422, JSON.stringify(fields));
      assert.deepEqual(json.detail[0].loc, ["body", field]);
      assert.match(json.detail[0].msg, new RegExp(text.replace(/[$.]/g, "\\$&")));
    }
    const final = await issue({ estimate_id: work.id, kind: "final", amount: dollars(rest) });
    assert.equal(final.status, 201);
    assert.equal(final.json.snapshot.remaining_after_cents, 0);
    const nothingLeft = await issue({ estimate_id: work.id, kind: "progress", amount: "0.01" });
    assert.match(nothingLeft.json.detail[0].msg, /Nothing is left to invoice/);

    const history = (await call("GET", "/history")).json.filter(
      (event) => event.estimate_id === work.id && event.kind === "invoice_issued",
    );
    assert.deepEqual(
      history.map((event) => [event.invoice_id, event.detail.kind]).sort(),
      [
        [deposit.json.id, "deposit"],
        [progress.json.id, "progress"],
        [final.json.id, "final"],
      ].sort(),
    );
    assert.deepEqual(
      final.json.history.map((event) => event.kind),
      ["invoice_issued"],
    );
  });

  it("bills a change order only as a change order, and refuses work that is not approved or not the business's", async () => {
    const list = await estimates();
    const order = list.find((estimate) => estimate.kind === "change_order" && estimate.status === "approved");
    const draft = list.find((estimate) => estimate.status === "draft");
    assert.deepEqual((await issue({ estimate_id: order.id, kind: "deposit", amount: "1" })).json.detail[0].loc, ["body", "kind"]);
    assert.equal((await issue({ estimate_id: draft.id, amount: "1" })).status, 409);
    const other = (await service.request("GET", "/finance/businesses/3/estimates", { token: admin })).json.find(
      (estimate) => estimate.status === "approved",
    );
    assert.equal((await issue({ estimate_id: other.id, amount: "1" })).status, 404);
    const reader = await service.signIn(READER);
    const refused = await call(
      "POST",
      "/invoices",
      { estimate_id: (await unbilled()).id, kind: "deposit", amount: "1", due_on: "2026-12-31", request_key: key() },
      reader,
    );
    assert.equal(refused.status, 403);
  });

  it("answers a repeated request key with the first write, even after its answer was lost, and refuses the key for another request", async () => {
    const work = await unbilled();
    const body = {
      estimate_id: work.id,
      kind: "deposit",
      amount: "500",
      due_on: "2026-12-31",
      small_print: "",
      request_key: "same-key",
    };
    await service.request("POST", "/__control/faults", {
      body: { path: `/api/v1${BASE}/invoices`, method: "POST", mode: "drop" },
    });
    await assert.rejects(call("POST", "/invoices", body));
    const again = await call("POST", "/invoices", body);
    assert.equal(again.status, 200);
    const ofWork = (await invoices()).filter((invoice) => invoice.estimate_id === work.id);
    assert.deepEqual(
      ofWork.map((invoice) => invoice.id),
      [again.json.id],
    );
    assert.equal((await call("POST", "/invoices", { ...body, amount: "501" })).status, 409);

    const paymentBody = { amount: "100", paid_on: "2026-01-05", method: "cash", reference: "R1", request_key: "pay-key" };
    await service.request("POST", "/__control/faults", {
      body: { path: `/api/v1${BASE}/invoices/:id/payments`, method: "POST", mode: "drop" },
    });
    await assert.rejects(call("POST", `/invoices/${again.json.id}/payments`, paymentBody));
    const payment = await call("POST", `/invoices/${again.json.id}/payments`, paymentBody);
    assert.equal(payment.status, 200);
    const reversalBody = { reason: "Typed twice", request_key: "reverse-key" };
    const reversal = await call("POST", `/invoices/${again.json.id}/payments/${payment.json.id}/reverse`, reversalBody);
    assert.equal(reversal.status, 201);
    assert.equal(
      (await call("POST", `/invoices/${again.json.id}/payments/${payment.json.id}/reverse`, reversalBody)).json.id,
      reversal.json.id,
    );
    const [invoice] = (await invoices()).filter((entry) => entry.id === again.json.id);
    assert.deepEqual(
      invoice.history.map((event) => event.kind),
      ["invoice_issued", "payment_recorded", "payment_reversed"],
    );
    assert.deepEqual([invoice.paid_cents, invoice.balance_cents], [0, 50000]);
  });

  it("records payments within the balance, never after the business's today, and reverses each once", async () => {
    const list = await invoices();
    const open = list.find((invoice) => invoice.paid_cents === 0 && invoice.balance_cents > 0);
    const paidOff = list.find((invoice) => invoice.balance_cents === 0);
    /** @type {[fields: object, status: number, field: string][]} */
    const refusals = [
      [{ amount: dollars(open.balance_cents + 1) }, 422, "amount"],
      [{ amount: "0" }, 422, "amount"],
      [{ paid_on: "2099-01-01" }, 422, "paid_on"],
      [{ method: "card" }, 422, "method"],
      [{ reference: "x".repeat(201) }, 422, "reference"],
      // The form requires a reference or receipt.
      [{ reference: "   " }, 422, "reference"],
      [{ reference: undefined }, 422, "reference"],
    ];
    for (const [fields, status, field] of refusals) {
      const answer = await pay(open.id, { amount: "1", ...fields });
      assert.equal(answer.status, status, JSON.stringify(fields));
      assert.deepEqual(answer.json.detail[0].loc, ["body", field]);
    }
    assert.equal((await pay(paidOff.id, { amount: "1" })).status, 409);
    const whole = await pay(open.id, { amount: dollars(open.balance_cents), method: "bank_transfer", reference: "ACH 9" });
    assert.equal(whole.status, 201);
    assert.deepEqual(whole.json.detail, {
      amount_cents: open.balance_cents,
      paid_on: "2026-01-05",
      method: "bank_transfer",
      reference: "ACH 9",
    });
    const reverse = (reason = "Bounced") =>
      call("POST", `/invoices/${open.id}/payments/${whole.json.id}/reverse`, { reason, request_key: key() });
    assert.equal((await reverse()).status, 201);
    assert.equal((await reverse("Again")).status, 409);
    assert.equal((await reverse("")).status, 422);
    const after = (await invoices()).find((invoice) => invoice.id === open.id);
    assert.equal(after.balance_cents, open.balance_cents);
    const elsewhere = list.find((invoice) => invoice.id !== open.id);
    assert.equal(
      (await call("POST", `/invoices/${elsewhere.id}/payments/${whole.json.id}/reverse`, { reason: "x", request_key: key() }))
        .status,
      404,
    );
    const business = (await call("GET", "/history")).json
      .filter((event) => event.invoice_id === open.id)
      .map((event) => event.kind);
    assert.deepEqual(business.sort(), ["invoice_issued", "payment_recorded", "payment_reversed"]);
  });
});
