// Customers (tenants): the seeded members, and every route keeping each
// customer's data to its own members.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { SEEDED_REMINDERS } from "../src/store/seed/calendar.mjs";
import { historyOf } from "../src/history.mjs";

const DEMO_OWNER = "demo@velmora.test";
const DEMO_CREW = "crew@velmora.test";
const DEMO_ADMIN = "avery.admin@velmora.test";
const DEMO_FOREMAN = "frankie.foreman@velmora.test";
const HARBOR_OWNER = "owner@harborline.test";
const HARBOR_CREW = "crew1@harborline.test";
const OPERATOR = "operator@velmora.test";

describe("seeded customers", () => {
  const service = useService({ reset: false });

  it("gives every customer an owner, an administrator, a foreman, two employees and an inactive user", () => {
    const { store } = service;
    const customers = store.customers.all();
    assert.ok(customers.length >= 3);
    assert.equal(customers.filter((customer) => customer.is_protected).length, 1);
    assert.deepEqual(
      customers.filter((customer) => customer.environment === "local/test").map((customer) => customer.is_test_customer),
      [true],
    );
    for (const customer of customers) {
      // The core members; the demo customer's crews (single-sign-on ids) come on top.
      const members = store.usersOf(customer.id).filter((user) => !user.id.startsWith("sso|"));
      const standing = members.map((user) =>
        user.is_active === false
          ? "inactive"
          : user.is_owner
            ? "owner"
            : user.role === "admin"
              ? "admin"
              : user.is_foreman
                ? "foreman"
                : "employee",
      );
      assert.deepEqual(standing.sort(), ["admin", "employee", "employee", "foreman", "inactive", "owner"], customer.name);
      assert.ok(members.every((user) => typeof user.id === "string" && Number.isInteger(user.tenant_user_id)));
      assert.equal(
        new Set(members.map((user) => user.tenant_user_id)).size,
        members.length,
        "numbers are unique inside a customer",
      );
      const businesses = store.table("businesses").where((business) => business.customer_id === customer.id);
      assert.equal(businesses.filter((business) => business.is_personal).length, 1);
      const zones = new Set(businesses.filter((business) => !business.is_personal).map((business) => business.timezone));
      assert.ok(zones.size >= 2, `${customer.name} has businesses in different time zones`);
    }
    const operator = store.findUserByEmail(OPERATOR);
    assert.equal(operator.customer_id, null);
    assert.equal(operator.is_operator, true);
    assert.equal(store.findUserByEmail(DEMO_OWNER).customer_id, store.findUserByEmail(DEMO_CREW).customer_id);
  });

  it("signs in every active member with the demo password and refuses the inactive ones", async () => {
    for (const user of service.store.users.values()) {
      const answer = await service.request("POST", "/auth/login", { body: { email: user.email, password: "velmora-demo" } });
      assert.equal(answer.status, user.is_active === false ? 403 : 200, user.email);
    }
  });
});

describe("customer isolation", () => {
  const service = useService({ signIn: [DEMO_OWNER, DEMO_ADMIN, DEMO_FOREMAN, DEMO_CREW, HARBOR_OWNER, HARBOR_CREW, OPERATOR] });
  const { tokens } = service;

  const call = (email, method, path, body) => service.request(method, path, { token: tokens[email], body });

  // [user, method, path, body, expected status]; ids 2 and 3 are the demo customer's businesses,
  // 5 to 7 Harborline's. tests/routeAccess.test.mjs refuses every route to another customer, to a
  // member without its area or standing and to the operator; the rows here check what it does not:
  // that a refused change of a business changes and activates nothing, a record of another customer
  // named under one's own business, a record named in a body by type and id, another member's own
  // record, and the answers of those allowed.
  /** @type {[email: string, method: string, path: string, body: object | undefined, status: number][]} */
  const CASES = [
    [HARBOR_OWNER, "GET", "/businesses", undefined, 200],
    [HARBOR_OWNER, "PATCH", "/businesses/2", { name: "Taken over" }, 404],
    [HARBOR_OWNER, "DELETE", "/businesses/2", undefined, 404],
    [HARBOR_OWNER, "POST", "/businesses/3/activate", undefined, 404],
    [HARBOR_OWNER, "POST", "/businesses/2/restore", undefined, 404],
    [HARBOR_CREW, "POST", "/businesses/3/activate", undefined, 403],
    // Businesses are changed by administrators only; employees and foremen read them.
    [DEMO_CREW, "GET", "/businesses", undefined, 200],
    [DEMO_CREW, "POST", "/businesses", { name: "Crew Side Business" }, 403],
    [DEMO_CREW, "PATCH", "/businesses/2", { name: "Renamed by crew" }, 403],
    [DEMO_CREW, "DELETE", "/businesses/2", undefined, 403],
    [DEMO_CREW, "POST", "/businesses/3/activate", undefined, 403],
    [DEMO_CREW, "POST", "/businesses/2/restore", undefined, 403],
    [DEMO_FOREMAN, "PATCH", "/businesses/2", { name: "Renamed by foreman" }, 403],
    [DEMO_FOREMAN, "POST", "/businesses/3/activate", undefined, 403],
    [DEMO_ADMIN, "PATCH", "/businesses/2", { name: "Summit Roofing Co." }, 200],
    [DEMO_ADMIN, "POST", "/businesses/3/activate", undefined, 200],
    [DEMO_OWNER, "PATCH", "/businesses/5", { name: "Taken over" }, 404],
    [DEMO_OWNER, "POST", "/businesses/6/activate", undefined, 404],
    [DEMO_OWNER, "PATCH", "/businesses/2", { name: "Summit Roofing Co." }, 200],
    [HARBOR_OWNER, "POST", "/businesses/5/activate", undefined, 200],
    [OPERATOR, "GET", "/businesses", undefined, 403],
    [OPERATOR, "GET", "/businesses/deleted", undefined, 403],
    // The first seeded reminder is the demo owner's own.
    [DEMO_ADMIN, "GET", `/calendar/reminders/open/${SEEDED_REMINDERS.ownerEvent}`, undefined, 404],
    // Supplier 1, estimates 1 and 2, invoice 1 and its payment event 4 are business 2's, named under Harborline's 5.
    [HARBOR_OWNER, "PATCH", "/finance/businesses/5/suppliers/1", { name: "X", abbreviation: "X" }, 404],
    [HARBOR_OWNER, "DELETE", "/finance/businesses/5/suppliers/1", undefined, 404],
    [HARBOR_OWNER, "POST", "/finance/businesses/5/estimates/1/revise", undefined, 404],
    [
      HARBOR_OWNER,
      "POST",
      "/finance/businesses/5/estimates/1/approve",
      { expected_version: 1, approved_by: "X", reference: "X", approved_on: "2020-01-01" },
      404,
    ],
    [
      HARBOR_OWNER,
      "POST",
      "/finance/businesses/5/invoices",
      { estimate_id: 2, kind: "deposit", amount: "1", due_on: "2020-01-01", request_key: "k" },
      404,
    ],
    [
      HARBOR_OWNER,
      "POST",
      "/finance/businesses/5/invoices/1/payments",
      { amount: "1", paid_on: "2020-01-01", method: "cash", reference: "X", request_key: "k" },
      404,
    ],
    [HARBOR_OWNER, "POST", "/finance/businesses/5/invoices/1/payments/4/reverse", { reason: "X", request_key: "k" }, 404],
    // Business 2 and project 1 are the demo customer's, named by type and id.
    [HARBOR_OWNER, "POST", "/timeline/notes", { object_type: "business", object_id: 2, note: "Taken over" }, 404],
    [HARBOR_OWNER, "POST", "/timeline/notes", { object_type: "project", object_id: 1, note: "Taken over" }, 404],
    [OPERATOR, "GET", "/auth/me", undefined, 200],
    [OPERATOR, "GET", "/settings/navigation", undefined, 200],
    // Layouts are kept per user: no id in the path can name another's.
    [HARBOR_OWNER, "GET", "/settings/dashboard", undefined, 200],
    // Every member sends improvements, administrators manage them.
    [DEMO_CREW, "POST", "/feedback/submit", { title: "Crew idea" }, 201],
    [DEMO_ADMIN, "GET", "/feedback", undefined, 200],
    // The account deletion request is the owner's alone.
    [HARBOR_OWNER, "GET", "/settings/account-deletion-request", undefined, 200],
  ];

  for (const [email, method, path, body, status] of CASES) {
    it(`answers ${method} ${path} for ${email} with ${status}`, async () => {
      const activeBusinesses = () => [...service.store.users.values()].map((user) => user.active_business_id);
      const before = structuredClone(service.store.table("businesses").all());
      const activeBefore = activeBusinesses();
      const answer = await call(email, method, path, body);
      assert.equal(answer.status, status);
      if (status >= 400) {
        assert.deepEqual(Object.keys(answer.json), ["detail"], "a refusal carries no data");
        assert.deepEqual(service.store.table("businesses").all(), before, "a refusal changes nothing");
        assert.deepEqual(activeBusinesses(), activeBefore, "a refusal activates nothing");
      }
    });
  }

  it("lists only the member's own customer's businesses and deleted businesses", async () => {
    const ids = async (email) => (await call(email, "GET", "/businesses")).json.businesses.map((business) => business.id);
    assert.deepEqual(await ids(DEMO_OWNER), [1, 2, 3, 15]);
    assert.deepEqual(await ids(DEMO_CREW), [1, 2], "a member sees the personal entry and their own businesses");
    assert.deepEqual(await ids(HARBOR_OWNER), [4, 5, 6, 7]);
    // A business of its own, so that the seeded ones stay as they are.
    const removed = (await call(DEMO_OWNER, "POST", "/businesses", { name: "Short-lived Branch" })).json.id;
    assert.equal((await call(DEMO_OWNER, "DELETE", `/businesses/${removed}`)).status, 204);
    assert.deepEqual((await call(HARBOR_OWNER, "GET", "/businesses/deleted")).json, []);
    assert.deepEqual(
      (await call(DEMO_ADMIN, "GET", "/businesses/deleted")).json.map((business) => business.id),
      [removed],
    );
    assert.equal((await call(DEMO_CREW, "GET", "/businesses/deleted")).status, 403, "the deleted list is the administrators'");
    assert.equal((await call(HARBOR_OWNER, "POST", `/businesses/${removed}/restore`)).status, 404);
    const created = await call(HARBOR_OWNER, "POST", "/businesses", { name: "Harbor Annex" });
    assert.ok(!(await ids(DEMO_OWNER)).includes(created.json.id));
    assert.equal(created.json.customer_id, undefined, "answers do not show the customer");
  });

  it("keeps the active business each member's own", async () => {
    await call(DEMO_ADMIN, "POST", "/businesses/3/activate");
    assert.equal((await call(DEMO_ADMIN, "GET", "/businesses")).json.active_business_id, 3);
    assert.equal((await call(DEMO_OWNER, "GET", "/businesses")).json.active_business_id, 2);
  });

  it("searches only the member's own customer", async () => {
    const titles = async (email) => {
      const { json } = await call(email, "GET", "/search?q=roof");
      return Object.values(json)
        .flat()
        .map((result) => result.title);
    };
    const demo = await titles(DEMO_OWNER);
    const harbor = await titles(HARBOR_OWNER);
    assert.ok(demo.includes("Summit Roofing Co.") && demo.includes("Roof inspection completed"));
    assert.deepEqual(harbor.sort(), ["Marina Roofing Supply", "Roof deck framed"]);
  });

  it("puts a new sign-up in a customer of its own, seeing none of the demo data", async () => {
    const fresh = service.store.createUser({
      email: "fresh@example.com",
      password: "fresh-beams-1",
      company_name: "Fresh Co",
      role: "admin",
      is_owner: true,
    });
    const token = service.store.issueToken(fresh);
    assert.notEqual(fresh.customer_id, service.store.findUserByEmail(DEMO_OWNER).customer_id);
    assert.equal(service.store.customerOf(fresh).name, "Fresh Co");
    const businesses = await service.request("GET", "/businesses", { token });
    assert.deepEqual(
      businesses.json.businesses.map((business) => [business.name, business.is_personal]),
      [["Personal", true]],
    );
    const search = await service.request("GET", "/search?q=roof", { token });
    assert.deepEqual(Object.values(search.json).flat(), []);
    assert.equal((await service.request("PATCH", "/businesses/2", { token, body: { name: "Mine" } })).status, 404);
  });

  it("ends the sessions of a member whose access was removed", async () => {
    service.store.findUserByEmail(DEMO_CREW).is_active = false;
    assert.equal((await call(DEMO_CREW, "GET", "/auth/me")).status, 401);
  });

  it("records a history event for each business change, in the changing customer only", async () => {
    const seeded = historyOf(service.store, 1).length;
    const created = await call(DEMO_OWNER, "POST", "/businesses", { name: "Ridge Electric" });
    await call(DEMO_OWNER, "PATCH", `/businesses/${created.json.id}`, { color: "#abcdef" });
    await call(DEMO_OWNER, "DELETE", `/businesses/${created.json.id}`);
    await call(HARBOR_OWNER, "PATCH", `/businesses/${created.json.id}`, { color: "#000000" });
    const events = historyOf(service.store, 1).slice(0, 3);
    assert.equal(historyOf(service.store, 1).length, seeded + 3);
    assert.deepEqual(
      events.map((event) => [
        event.event_type,
        event.object_type,
        event.object_id,
        event.object_title,
        event.event_metadata.business_id,
      ]),
      [
        ["delete", "business", created.json.id, "Ridge Electric", created.json.id],
        ["update", "business", created.json.id, "Ridge Electric", created.json.id],
        ["create", "business", created.json.id, "Ridge Electric", created.json.id],
      ],
    );
    assert.ok(historyOf(service.store, 2).every((event) => event.object_id !== created.json.id));
  });
});
