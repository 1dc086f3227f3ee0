// The console's announcements and improvements inbox: operator-only, an
// announcement stored once per submission id and delivered to the active users
// of its customers, counts that follow the recipients' receipts, and status
// changes and deletions that the customer's own feedback routes and counts see.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

const OPERATOR = "operator@velmora.test";
const LOCAL_CUSTOMER_ID = 3;

describe("console announcements and improvements", () => {
  const service = useService();
  let operator;
  beforeEach(async () => (operator = await service.signIn(OPERATOR)));

  const asOperator = (method, path, body) => service.request(method, path, { token: operator, body });
  const audit = async () => (await service.testRoute("GET", "/console/audit")).json;
  const announcement = (fields = {}) => ({
    submission_id: "5f0c7a52-3b1e-4c1f-9a57-6e2d8c4b0a11",
    title: " Roof season checklist",
    body: "Line one\nLine two",
    category: "account",
    target: "customers",
    customer_ids: [LOCAL_CUSTOMER_ID],
    ...fields,
  });
  const historyEntry = async (id) => {
    for (let offset = 0; ; offset += 100) {
      const page = (await asOperator("GET", `/console/announcements?offset=${offset}`)).json;
      const found = page.find((entry) => entry.id === id);
      if (found || page.length < 100) return found;
    }
  };

  it("answers only the operator: 401 without a token, 403 with a detail for members", async () => {
    const calls = [
      ["GET", "/console/announcements?offset=0"],
      ["POST", "/console/announcements", announcement()],
      ["GET", "/console/announcements/1/receipts?offset=0"],
      ["GET", "/console/improvements"],
      ["PATCH", "/console/improvements/1", { status: "planned" }],
      ["DELETE", "/console/improvements/1"],
    ];
    for (const email of ["demo@velmora.test", "crew@velmora.test", "owner@localtest.test"]) {
      const token = await service.signIn(email);
      for (const [method, path, body] of calls) {
        const answer = await service.request(method, path, { token, body });
        assert.equal(answer.status, 403, `${email}: ${method} ${path}`);
        assert.deepEqual(Object.keys(answer.json), ["detail"]);
      }
    }
    for (const [method, path, body] of calls) assert.equal((await service.request(method, path, { body })).status, 401);
    assert.equal(service.store.table("improvements").get(1).status, "new", "nothing changed");
  });

  it("sends once per submission id to the active users of the chosen customers, who find it in their inbox", async () => {
    const first = await asOperator("POST", "/console/announcements", announcement());
    assert.equal(first.status, 201);
    const again = await asOperator("POST", "/console/announcements", announcement());
    assert.equal(again.status, 200);
    assert.equal(again.json.id, first.json.id, "the repeated send names the stored announcement");
    const changed = await asOperator("POST", "/console/announcements", announcement({ title: "Other" }));
    assert.equal(changed.status, 409, "a submission id cannot carry other contents");

    const entry = await historyEntry(first.json.id);
    assert.equal(entry.title, " Roof season checklist", "stored exactly as typed");
    assert.equal(entry.body, "Line one\nLine two");
    assert.deepEqual(entry.audience, { target: "customers", customer_ids: [LOCAL_CUSTOMER_ID] });
    const active = service.store.usersOf(LOCAL_CUSTOMER_ID).filter((user) => user.is_active !== false);
    assert.equal(entry.recipients, active.length);
    assert.equal(entry.recipients, 5, "the inactive member is not addressed");

    const crew = await service.signIn("crew1@localtest.test");
    const inbox = (await service.request("GET", "/announcements?offset=0", { token: crew })).json;
    assert.ok(inbox.some((shown) => shown.id === first.json.id));
    const outsider = await service.signIn("crew@velmora.test");
    const elsewhere = (await service.request("GET", "/announcements?offset=0", { token: outsider })).json;
    assert.ok(!elsewhere.some((shown) => shown.id === first.json.id), "another customer's users get nothing");

    const sends = (await audit()).filter((row) => row.action === "send_announcement");
    assert.deepEqual(
      sends.map((row) => row.outcome),
      ["succeeded", "succeeded", "refused"],
    );
  });

  it("checks the audience: chosen customers must exist and be named; all reaches every customer", async () => {
    /** @type {[fields: object, status: number][]} */
    const cases = [
      [{ customer_ids: [] }, 422],
      [{ customer_ids: [LOCAL_CUSTOMER_ID, 999] }, 422],
      [{ customer_ids: ["3; drop"] }, 422],
      [{ title: "   " }, 422],
      [{ title: "x".repeat(161) }, 422],
      [{ body: "x".repeat(10001) }, 422],
      [{ category: "marketing" }, 422],
      [{ target: "everyone" }, 422],
    ];
    for (const [fields, status] of cases) {
      const answer = await asOperator(
        "POST",
        "/console/announcements",
        announcement({ submission_id: crypto.randomUUID(), ...fields }),
      );
      assert.equal(answer.status, status, JSON.stringify(fields));
    }
    // With "all", ids that were chosen before are not used, and every customer's active users are addressed.
    const all = await asOperator(
      "POST",
      "/console/announcements",
      announcement({ submission_id: crypto.randomUUID(), target: "all", customer_ids: [999] }),
    );
    assert.equal(all.status, 201);
    const entry = await historyEntry(all.json.id);
    const everyActive = service.store.customers
      .all()
      .flatMap((customer) => service.store.usersOf(customer.id))
      .filter((user) => user.is_active !== false);
    assert.equal(entry.recipients, everyActive.length);
    assert.deepEqual(entry.audience, { target: "all" });
  });

  it("counts deliveries, reads, dismissals and opted-out users from the receipts, and pages receipts by 100", async () => {
    const optedOut = await service.signIn("crew2@localtest.test");
    await service.request("PATCH", "/announcements/preferences", { token: optedOut, body: { optional_announcements: false } });
    const sent = await asOperator("POST", "/console/announcements", announcement({ category: "optional" }));
    const id = sent.json.id;
    const counts = async () => {
      const { recipients, delivered, read, dismissed, suppressed } = await historyEntry(id);
      return { recipients, delivered, read, dismissed, suppressed };
    };
    assert.deepEqual(await counts(), { recipients: 5, delivered: 0, read: 0, dismissed: 0, suppressed: 1 });

    const reader = await service.signIn("crew1@localtest.test");
    await service.request("GET", "/announcements?offset=0", { token: reader });
    assert.deepEqual(await counts(), { recipients: 5, delivered: 1, read: 0, dismissed: 0, suppressed: 1 });
    await service.request("PATCH", `/announcements/${id}/receipt`, { token: reader, body: { action: "read" } });
    const dismisser = await service.signIn("owner@localtest.test");
    await service.request("PATCH", `/announcements/${id}/receipt`, { token: dismisser, body: { action: "dismiss" } });
    assert.deepEqual(await counts(), { recipients: 5, delivered: 2, read: 2, dismissed: 1, suppressed: 1 });

    const receipts = (await asOperator("GET", `/console/announcements/${id}/receipts?offset=0`)).json;
    assert.equal(receipts.length, 5);
    const suppressed = receipts.find((receipt) => receipt.suppressed);
    assert.equal(suppressed.auth_user_id, "usr_local_crew2");
    assert.deepEqual(Object.keys(suppressed).sort(), [
      "auth_user_id",
      "customer_id",
      "delivered_at",
      "dismissed_at",
      "read_at",
      "suppressed",
    ]);

    // With 200 more members, an announcement to all customers has more than one page of recipients.
    for (let index = 0; index < 200; index += 1)
      service.store.addUser({ id: `usr_extra_${index}`, customer_id: 1, email: `extra${index}@velmora.test`, is_active: true });
    const all = await asOperator(
      "POST",
      "/console/announcements",
      announcement({ submission_id: crypto.randomUUID(), target: "all" }),
    );
    const total = (await historyEntry(all.json.id)).recipients;
    const pages = [];
    for (let offset = 0; offset < total + 100; offset += 100) {
      pages.push((await asOperator("GET", `/console/announcements/${all.json.id}/receipts?offset=${offset}`)).json.length);
    }
    assert.ok(total > 200, `${total} recipients`);
    assert.deepEqual(pages.slice(0, 2), [100, 100]);
    assert.equal(
      pages.reduce((sum, length) => sum + length, 0),
      total,
    );
    assert.equal((await asOperator("GET", "/console/announcements/99999/receipts?offset=0")).status, 404);
  });

  it("pages the history by 100, newest first", async () => {
    const first = (await asOperator("GET", "/console/announcements?offset=0")).json;
    const second = (await asOperator("GET", "/console/announcements?offset=100")).json;
    assert.equal(first.length, 100);
    assert.ok(second.length > 0 && second.length <= 100);
    const dates = [...first, ...second].map((entry) => entry.created_at);
    assert.deepEqual(dates, [...dates].sort().reverse());
    assert.equal(new Set([...first, ...second].map((entry) => entry.id)).size, first.length + second.length);
    assert.equal((await asOperator("GET", "/console/announcements?offset=-1")).status, 422);
  });

  it("lists every customer's improvements; a status change shows on the customer's page, a deletion lowers its open count", async () => {
    const crew = await service.signIn("crew1@localtest.test");
    const sent = (
      await service.request("POST", "/feedback/submit", {
        token: crew,
        body: { title: "Roof photo upload", description: "Line one\nLine two" },
      })
    ).json;
    const inbox = (await asOperator("GET", "/console/improvements")).json;
    assert.deepEqual(inbox[0], {
      id: sent.id,
      title: "Roof photo upload",
      description: "Line one\nLine two",
      customer_name: "Local Test Renovations",
      submitter_email: "crew1@localtest.test",
      status: "new",
      feedback_type: "feature",
      priority: "medium",
      related_module: "other",
      created_at: inbox[0].created_at,
    });
    assert.deepEqual(
      new Set(inbox.map((entry) => entry.customer_name)),
      new Set(["Dana Demo Contracting", "Harborline Builders", "Local Test Renovations"]),
    );

    const openCount = async () =>
      (await asOperator("GET", "/console/customers")).json.find((customer) => customer.id === LOCAL_CUSTOMER_ID)
        .open_improvements;
    const before = await openCount();

    assert.equal((await asOperator("PATCH", `/console/improvements/${sent.id}`, { status: "in_progress" })).status, 200);
    assert.equal((await asOperator("PATCH", `/console/improvements/${sent.id}`, { status: "done" })).status, 422);
    const admin = await service.signIn("admin@localtest.test");
    const own = (await service.request("GET", "/feedback", { token: admin })).json.find((entry) => entry.id === sent.id);
    assert.equal(own.status, "in_progress");
    assert.equal(await openCount(), before, "in progress is still open");

    assert.equal((await asOperator("DELETE", `/console/improvements/${sent.id}`)).status, 204);
    assert.equal(await openCount(), before - 1);
    assert.equal((await asOperator("DELETE", `/console/improvements/${sent.id}`)).status, 404);
    assert.ok(
      !(await service.request("GET", "/feedback?include_archived=true", { token: admin })).json.some(
        (entry) => entry.id === sent.id,
      ),
    );

    const events = service.store
      .table("timeline-events")
      .where((event) => event.customer_id === LOCAL_CUSTOMER_ID && event.object_id === sent.id);
    assert.deepEqual(
      events.map((event) => event.event_type),
      ["create", "update", "delete"],
    );
    const decisions = (await audit()).filter((row) => row.customer_id === LOCAL_CUSTOMER_ID && /improvement/.test(row.action));
    assert.deepEqual(
      decisions.map((row) => [row.action, row.outcome, row.operator_email]),
      [
        ["improvement_status", "succeeded", OPERATOR],
        ["delete_improvement", "succeeded", OPERATOR],
      ],
    );
  });
});
