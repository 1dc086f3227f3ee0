import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

describe("stand-in: subcontractors, their documents and payments", () => {
  const service = useService({ now: "2026-06-15T18:00:00Z", frozen: true });
  let owner;
  beforeEach(async () => (owner = await service.signIn()));

  const call = (method, path, body, token = owner) => service.request(method, path, { token, body });
  const NEW = {
    business_id: 2,
    company_name: "  Fresh Framing ",
    trade: "framing",
    primary_contact: null,
    phone: null,
    email: null,
    address: null,
    status: "active",
    preferred: false,
    license_number: null,
    license_expiration: null,
    general_liability_expires: null,
    workers_compensation_expires: null,
    w9_received: false,
    general_liability_waived: false,
    workers_compensation_waived: false,
    license_waived: false,
    w9_waived: false,
    notes: null,
    is_archived: false,
  };

  it("seeds a register of every status, trade and compliance case across customers", () => {
    const all = service.store.table("subcontractors").all();
    assert.ok(all.length >= 140 && all.length <= 170, `${all.length} subcontractors`);
    for (const status of ["active", "inactive", "pending", "do_not_use"])
      assert.ok(
        all.some((entry) => entry.status === status),
        status,
      );
    assert.ok(
      all.some((entry) => entry.trade === "masonry"),
      "a trade the client does not know",
    );
    const today = "2026-06-15";
    const dates = all.map((entry) => entry.general_liability_expires);
    assert.ok(
      dates.includes(today) &&
        dates.includes(null) &&
        dates.some((date) => date && date < today) &&
        dates.includes("2026-07-15") &&
        dates.includes("2026-07-16"),
    );
    const w9 = new Set(all.map((entry) => `${entry.w9_received}/${entry.w9_waived}`));
    assert.equal(w9.size, 4);
    assert.ok(all.some((entry) => entry.is_archived && entry.archived_at));
    assert.ok(service.store.table("subcontractor-payments").all().length >= 150);
    assert.ok(service.store.table("subcontractor-documents").all().length >= 100);
  });

  it("lists by workspace and archive switch, hiding a business that is gone", async () => {
    const active = (await call("GET", "/subcontractors")).json;
    const everything = (await call("GET", "/subcontractors?include_archived=true")).json;
    assert.ok(active.every((entry) => entry.archived_at === null && entry.customer_id === undefined));
    assert.ok(everything.length > active.length);
    assert.ok(!everything.some((entry) => entry.company_name === "Orphaned Haulers"));
    const business3 = (await call("GET", "/subcontractors?business_id=3")).json;
    assert.ok(business3.length > 0 && business3.every((entry) => entry.business_id === 3));
    assert.equal((await call("GET", "/subcontractors?business_id=5")).status, 404);
  });

  it("creates, changes, archives in step, restores and deletes for good, with history", async () => {
    const historyBefore = service.store.table("timeline-events").all().length;
    const made = await call("POST", "/subcontractors", NEW);
    assert.equal(made.status, 201);
    assert.equal(made.json.company_name, "Fresh Framing");
    const id = made.json.id;
    assert.equal(
      (await call("POST", "/subcontractors", { ...NEW, company_name: "  " })).json.detail[0].loc.join("."),
      "body.company_name",
    );
    assert.equal((await call("POST", "/subcontractors", { ...NEW, business_id: 5 })).status, 422, "another customer's business");

    const changed = await call("PATCH", `/subcontractors/${id}`, { preferred: true });
    assert.equal(changed.json.preferred, true);
    assert.equal(changed.json.trade, "framing", "a partial update keeps the other fields");

    assert.equal((await call("DELETE", `/subcontractors/${id}`)).status, 204);
    let detail = (await call("GET", `/subcontractors/${id}`)).json.subcontractor;
    assert.equal(detail.is_archived, true);
    assert.equal(detail.archived_at, "2026-06-15T18:00:00.000Z");
    assert.equal((await call("POST", `/subcontractors/${id}/restore`)).status, 200);
    detail = (await call("GET", `/subcontractors/${id}`)).json.subcontractor;
    assert.deepEqual([detail.is_archived, detail.archived_at], [false, null]);

    assert.equal((await call("DELETE", `/subcontractors/${id}/permanent`)).status, 204);
    assert.equal((await call("GET", `/subcontractors/${id}`)).status, 404);
    assert.equal(service.store.table("timeline-events").all().length - historyBefore, 5);
  });

  it("computes totals from payments and refuses a stale payment edit", async () => {
    const id = (await call("POST", "/subcontractors", NEW)).json.id;
    const pay = (payment_date, amount, extra = {}) =>
      call("POST", `/subcontractors/${id}/payments`, {
        business_id: 2,
        project_id: null,
        payment_date,
        amount,
        payment_method: null,
        check_number: null,
        notes: null,
        ...extra,
      });
    await pay("2026-06-02", 1250.5);
    await pay("2026-01-10", 100.1);
    await pay("2025-12-31", 99.99);
    assert.equal(
      (await pay("2026-06-02", 5, { business_id: 3 })).status,
      422,
      "a payment belongs to the subcontractor's business",
    );
    assert.equal((await pay("2026-06-02", 1.234)).status, 422, "cents at most");

    let detail = (await call("GET", `/subcontractors/${id}`)).json;
    assert.deepEqual(detail.totals, { paid_this_month: 1250.5, paid_this_year: 1350.6, lifetime_paid: 1450.59 });
    const payment = detail.payments.find((entry) => entry.amount === 1250.5);
    assert.equal(payment.business_name, "Summit Roofing Co.");

    const project = service.store.table("projects").where((entry) => entry.customer_id === 1 && entry.business_id === 3)[0];
    const edit = (body) => call("PATCH", `/subcontractors/records/payments/${payment.id}`, body);
    const body = {
      project_id: project.id,
      payment_date: "2026-06-03",
      amount: 0,
      payment_method: "ACH",
      check_number: null,
      notes: null,
    };
    const saved = await edit({ ...body, expected_updated_at: payment.updated_at });
    assert.equal(saved.status, 200);
    assert.equal(saved.json.project_name, project.name, "a project of another business is kept");
    assert.notEqual(saved.json.updated_at, payment.updated_at, "a new token even on a standing clock");
    const stale = await edit({ ...body, amount: 7, expected_updated_at: payment.updated_at });
    assert.equal(stale.status, 409);
    assert.match(stale.json.detail, /changed by someone else/);
    assert.equal((await edit({ ...body, expected_updated_at: undefined })).status, 422);

    detail = (await call("GET", `/subcontractors/${id}`)).json;
    assert.equal(detail.totals.paid_this_month, 0, "a payment of 0 counts as 0");
    const summary = (await call("GET", "/subcontractors/payment-summary")).json;
    assert.ok(summary.paid_this_year >= 100.1);

    assert.equal((await call("DELETE", `/subcontractors/records/payments/${payment.id}`)).status, 204);
    assert.equal((await call("DELETE", `/subcontractors/records/payments/${payment.id}`)).status, 404);
  });

  it("adds and deletes documents", async () => {
    const id = (await call("POST", "/subcontractors", NEW)).json.id;
    const doc = {
      document_type: "w9",
      title: " W-9 2026 ",
      file_url: null,
      issue_date: null,
      expiration_date: "2027-01-31",
      notes: null,
    };
    const added = await call("POST", `/subcontractors/${id}/documents`, doc);
    assert.equal(added.status, 201);
    assert.equal(added.json.title, "W-9 2026");
    assert.equal((await call("POST", `/subcontractors/${id}/documents`, { ...doc, title: "" })).status, 422);
    assert.equal((await call("GET", `/subcontractors/${id}`)).json.documents.length, 1);
    assert.equal((await call("DELETE", `/subcontractors/records/documents/${added.json.id}`)).status, 204);
    assert.deepEqual((await call("GET", `/subcontractors/${id}`)).json.documents, []);
  });
});
