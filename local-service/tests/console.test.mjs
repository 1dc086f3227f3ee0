// The operator console's customer routes: operator-only, computed from the
// customer model, with a suspension that really locks the customer out and a
// permanent deletion guarded by its preview, all written to the audit trail.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

const OPERATOR = "operator@velmora.test";
const DEMO_OWNER = "demo@velmora.test";
const LOCAL_OWNER = "owner@localtest.test";

describe("console customers", () => {
  const service = useService();
  let operator;
  beforeEach(async () => (operator = await service.signIn(OPERATOR)));

  const customers = async () => (await service.request("GET", "/console/customers", { token: operator })).json;
  const byName = async (name) => (await customers()).find((customer) => customer.name === name);
  const audit = async () => (await service.testRoute("GET", "/console/audit")).json;

  it("lists every customer with counts taken from its records", async () => {
    const list = await customers();
    assert.ok(list.length >= 3);
    const demo = list.find((customer) => customer.email === DEMO_OWNER);
    const { store } = service;
    const record = store.customers.get(demo.id);
    assert.equal(demo.name, record.name);
    assert.equal(demo.user_count, store.usersOf(record.id).length);
    assert.equal(demo.environment, "production");
    assert.equal(demo.is_test_customer, false);
    assert.ok(demo.business_count >= 2, "the personal entry does not count");
    assert.equal(typeof demo.last_activity_at, "string");
    assert.equal(typeof demo.latest_terms_accepted_at, "string");
    assert.deepEqual([demo.can_suspend, demo.access_suspended_by_admin, demo.can_permanently_delete], [true, false, true]);

    const protectedCustomer = list.find((customer) => customer.is_protected);
    assert.deepEqual([protectedCustomer.can_suspend, protectedCustomer.can_permanently_delete], [false, false]);
    const local = list.find((customer) => customer.environment === "local/test");
    assert.equal(local.is_test_customer, true);
    assert.equal(Object.keys(demo).length, 17);

    // A sign-in is activity: the owner's new sign-in moves the customer's last activity.
    service.store.clock.set(Date.now() + 60_000);
    await service.signIn(DEMO_OWNER);
    const after = (await customers()).find((customer) => customer.id === demo.id);
    assert.ok(after.last_activity_at > demo.last_activity_at, `${after.last_activity_at} after ${demo.last_activity_at}`);
  });

  it("answers only the operator: 401 without a token, 403 with a detail for every member", async () => {
    const local = await byName("Local Test Renovations");
    const calls = [
      ["GET", "/console/customers"],
      ["GET", `/console/customers/${local.id}/deletion-preview`],
      ["PATCH", `/console/customers/${local.id}/enabled`, { enabled: false, confirmation_name: local.name }],
      ["DELETE", `/console/customers/${local.id}`, { confirmation_name: local.name, skip_backup: true }],
    ];
    const members = [
      "demo@velmora.test",
      "avery.admin@velmora.test",
      "frankie.foreman@velmora.test",
      "crew@velmora.test",
      LOCAL_OWNER,
    ];
    for (const email of members) {
      const token = await service.signIn(email);
      for (const [method, path, body] of calls) {
        const answer = await service.request(method, path, { token, body });
        assert.equal(answer.status, 403, `${email}: ${method} ${path}`);
        assert.deepEqual(Object.keys(answer.json), ["detail"]);
      }
    }
    for (const [method, path, body] of calls) assert.equal((await service.request(method, path, { body })).status, 401);
    assert.ok(await byName("Local Test Renovations"), "nothing changed");
  });

  it("suspends a customer: its users are refused at sign-in and on every request until restored", async () => {
    const demo = await byName((await customers()).find((customer) => customer.email === DEMO_OWNER).name);
    const memberToken = await service.signIn("crew@velmora.test");
    const path = `/console/customers/${demo.id}/enabled`;

    const wrongName = await service.request("PATCH", path, {
      token: operator,
      body: { enabled: false, confirmation_name: demo.name.toLowerCase() },
    });
    assert.equal(wrongName.status, 422);
    const suspended = await service.request("PATCH", path, {
      token: operator,
      body: { enabled: false, confirmation_name: demo.name },
    });
    assert.equal(suspended.status, 200);
    assert.deepEqual([suspended.json.access_suspended_by_admin, suspended.json.can_suspend], [true, false]);

    const signIn = await service.request("POST", "/auth/login", { body: { email: DEMO_OWNER, password: "velmora-demo" } });
    assert.equal(signIn.status, 403);
    assert.match(signIn.json.detail, /suspended/);
    const request = await service.request("GET", "/auth/me", { token: memberToken });
    assert.equal(request.status, 403);
    assert.match(request.json.detail, /suspended/);
    // Other customers are untouched.
    assert.equal(
      (await service.request("POST", "/auth/login", { body: { email: LOCAL_OWNER, password: "velmora-demo" } })).status,
      200,
    );

    const restored = await service.request("PATCH", path, {
      token: operator,
      body: { enabled: true, confirmation_name: demo.name },
    });
    assert.equal(restored.json.access_suspended_by_admin, false);
    assert.equal((await service.request("GET", "/auth/me", { token: memberToken })).status, 200);

    const entries = (await audit()).filter((entry) => entry.customer_id === demo.id).slice(-3);
    assert.deepEqual(
      entries.map(({ action, outcome, operator_email: who }) => [action, outcome, who]),
      [
        ["suspend_access", "refused", OPERATOR],
        ["suspend_access", "succeeded", OPERATOR],
        ["restore_access", "succeeded", OPERATOR],
      ],
    );
    assert.ok(entries.every((entry) => typeof entry.at === "string"));
  });

  it("refuses to suspend or delete a protected customer", async () => {
    const customer = (await customers()).find((entry) => entry.is_protected);
    const body = { confirmation_name: customer.name };
    assert.equal(
      (
        await service.request("PATCH", `/console/customers/${customer.id}/enabled`, {
          token: operator,
          body: { ...body, enabled: false },
        })
      ).status,
      409,
    );
    assert.equal(
      (
        await service.request("DELETE", `/console/customers/${customer.id}`, {
          token: operator,
          body: { ...body, skip_backup: false },
        })
      ).status,
      409,
    );
    const preview = (await service.request("GET", `/console/customers/${customer.id}/deletion-preview`, { token: operator }))
      .json;
    assert.equal(preview.ready, false);
    assert.equal(preview.blockers.length, 1);
  });

  it("previews a deletion from the customer's records and deletes only with the exact name", async () => {
    const local = await byName("Local Test Renovations");
    const preview = (await service.request("GET", `/console/customers/${local.id}/deletion-preview`, { token: operator })).json;
    assert.deepEqual(
      {
        environment: preview.environment,
        blockers: preview.blockers,
        requires_backup: preview.requires_backup,
        can_skip_backup: preview.can_skip_backup,
        ready: preview.ready,
      },
      { environment: "local/test", blockers: [], requires_backup: false, can_skip_backup: true, ready: true },
    );
    const users = preview.resources.find((entry) => entry.resource === "users");
    assert.equal(users.count, local.user_count);
    assert.ok(preview.resources.find((entry) => entry.resource === "businesses").count >= 1);

    const path = `/console/customers/${local.id}`;
    for (const name of [`${local.name} `, local.name.toUpperCase()]) {
      assert.equal(
        (await service.request("DELETE", path, { token: operator, body: { confirmation_name: name, skip_backup: true } })).status,
        422,
      );
    }
    assert.equal(
      (await service.request("DELETE", path, { token: operator, body: { confirmation_name: local.name, skip_backup: true } }))
        .status,
      204,
    );
    assert.equal(await byName(local.name), undefined);
    assert.equal(
      (await service.request("POST", "/auth/login", { body: { email: LOCAL_OWNER, password: "velmora-demo" } })).status,
      401,
    );
    assert.equal(service.store.usersOf(local.id).length, 0);
    assert.deepEqual((await audit()).at(-1).action, "permanent_delete");
  });

  it("blocks deleting an active production customer until it is suspended, and then requires the backup", async () => {
    const demo = (await customers()).find((customer) => customer.email === DEMO_OWNER);
    const path = `/console/customers/${demo.id}`;
    const preview = async () => (await service.request("GET", `${path}/deletion-preview`, { token: operator })).json;
    const before = await preview();
    assert.deepEqual(
      [before.environment, before.ready, before.requires_backup, before.can_skip_backup],
      ["production", false, true, false],
    );
    assert.match(before.blockers[0], /Suspend this customer/);
    assert.equal(
      (await service.request("DELETE", path, { token: operator, body: { confirmation_name: demo.name } })).status,
      409,
    );

    await service.request("PATCH", `${path}/enabled`, {
      token: operator,
      body: { enabled: false, confirmation_name: demo.name },
    });
    assert.equal((await preview()).ready, true);
    assert.equal(
      (await service.request("DELETE", path, { token: operator, body: { confirmation_name: demo.name, skip_backup: true } }))
        .status,
      409,
    );
    assert.equal(
      (await service.request("DELETE", path, { token: operator, body: { confirmation_name: demo.name, skip_backup: false } }))
        .status,
      204,
    );
    assert.equal(
      (await customers()).some((customer) => customer.id === demo.id),
      false,
    );
  });

  it("starts the audit trail with earlier entries", async () => {
    const entries = await audit();
    assert.ok(entries.length >= 2);
    assert.ok(entries.every((entry) => entry.operator_email === OPERATOR && Date.parse(entry.at) < Date.now()));
  });
});
