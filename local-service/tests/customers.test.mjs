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
  // 5 to 7 Harborline's.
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
    // Calendar: event 1 and reservation 1 are the demo customer's, the first seeded reminder the demo owner's.
    [HARBOR_OWNER, "GET", "/calendar/events/1", undefined, 404],
    [HARBOR_OWNER, "PATCH", "/calendar/events/1", { title: "Taken over" }, 404],
    [HARBOR_OWNER, "DELETE", "/calendar/events/1", undefined, 404],
    [HARBOR_OWNER, "DELETE", "/calendar/events/1/exports/google", undefined, 404],
    [HARBOR_OWNER, "DELETE", "/calendar/equipment-reservations/1", undefined, 404],
    [HARBOR_OWNER, "GET", `/calendar/reminders/open/${SEEDED_REMINDERS.ownerEvent}`, undefined, 404],
    [DEMO_ADMIN, "GET", `/calendar/reminders/open/${SEEDED_REMINDERS.ownerEvent}`, undefined, 404],
    [DEMO_CREW, "GET", "/calendar?start=2026-12-01&end=2026-12-31", undefined, 403],
    [DEMO_CREW, "GET", "/calendar/synchronization/connections", undefined, 403],
    [OPERATOR, "GET", "/calendar/agenda?day=2026-12-01", undefined, 403],
    // Equipment 1 is the demo customer's; the crew has no equipment area.
    [HARBOR_OWNER, "GET", "/equipment/1", undefined, 404],
    [HARBOR_OWNER, "PATCH", "/equipment/1/quick-update", { location: "Taken over" }, 404],
    [HARBOR_OWNER, "POST", "/equipment/1/restore", undefined, 404],
    [HARBOR_OWNER, "DELETE", "/equipment/1", undefined, 404],
    [HARBOR_OWNER, "GET", "/equipment?business_id=2", undefined, 404],
    [DEMO_CREW, "GET", "/equipment", undefined, 403],
    [HARBOR_OWNER, "POST", "/equipment/1/repairs", { repair_date: "2026-01-02", issue: "Taken over" }, 404],
    [HARBOR_OWNER, "PATCH", "/equipment/records/maintenance/1", { work_performed: "Taken over" }, 404],
    [HARBOR_OWNER, "DELETE", "/equipment/records/parts/1", undefined, 404],
    [DEMO_CREW, "DELETE", "/equipment/records/inspections/1", undefined, 403],
    // Business 2 and supplier 1 are the demo customer's; the crew has no finance area.
    [HARBOR_OWNER, "GET", "/finance/businesses/2/suppliers", undefined, 404],
    [HARBOR_OWNER, "GET", "/finance/businesses/2/history", undefined, 404],
    [HARBOR_OWNER, "PATCH", "/finance/businesses/5/suppliers/1", { name: "X", abbreviation: "X" }, 404],
    [HARBOR_OWNER, "DELETE", "/finance/businesses/5/suppliers/1", undefined, 404],
    [DEMO_CREW, "GET", "/finance/businesses/2/products", undefined, 403],
    // Estimate 1 is business 2's.
    [HARBOR_OWNER, "GET", "/finance/businesses/2/estimates", undefined, 404],
    [HARBOR_OWNER, "POST", "/finance/businesses/5/estimates/1/revise", undefined, 404],
    [
      HARBOR_OWNER,
      "POST",
      "/finance/businesses/5/estimates/1/approve",
      { expected_version: 1, approved_by: "X", reference: "X", approved_on: "2020-01-01" },
      404,
    ],
    // Estimate 2, invoice 1 and its payment event 4 are business 2's.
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
    // Subcontractor 1 and payment 1 are the demo customer's; the crew has no subcontractors area.
    [HARBOR_OWNER, "GET", "/subcontractors/1", undefined, 404],
    [HARBOR_OWNER, "PATCH", "/subcontractors/1", { preferred: true }, 404],
    [HARBOR_OWNER, "DELETE", "/subcontractors/1/permanent", undefined, 404],
    [HARBOR_OWNER, "DELETE", "/subcontractors/records/payments/1", undefined, 404],
    [DEMO_CREW, "GET", "/subcontractors/1", undefined, 403],
    [DEMO_CREW, "POST", "/subcontractors/1/payments", { business_id: 2, payment_date: "2026-01-02", amount: 5 }, 403],
    // Lead 1 and its activities are the demo customer's; the crew has no leads or command-center area.
    [HARBOR_OWNER, "PATCH", "/leads/1", { customer_name: "Taken over" }, 404],
    [HARBOR_OWNER, "DELETE", "/leads/1", undefined, 404],
    [HARBOR_OWNER, "POST", "/leads/1/convert", undefined, 404],
    [HARBOR_OWNER, "POST", "/leads/1/archive", undefined, 404],
    [HARBOR_OWNER, "GET", "/leads/1/activities", undefined, 404],
    [HARBOR_OWNER, "PATCH", "/leads/1/activities/1", { appointment_status: "cancelled" }, 404],
    [HARBOR_OWNER, "GET", "/command-center/items?business_id=2", undefined, 404],
    // Command-center item 1 is business 2's.
    [HARBOR_OWNER, "PATCH", "/command-center/items/1", { is_completed: true }, 404],
    [HARBOR_OWNER, "DELETE", "/command-center/items/1", undefined, 404],
    [
      HARBOR_OWNER,
      "POST",
      "/command-center/items",
      { business_id: 2, personal: false, section: "today", title: "Taken over" },
      404,
    ],
    [HARBOR_OWNER, "GET", "/command-center/recurring-series?business_id=2", undefined, 404],
    // Command-center item 8 (Daily Close) starts a series of business 2.
    [HARBOR_OWNER, "PATCH", "/command-center/recurring-series/8", { title: "Taken over" }, 404],
    [HARBOR_OWNER, "POST", "/command-center/sections/today/reorder?business_id=2", { item_ids: [1, 2] }, 404],
    [HARBOR_OWNER, "POST", "/command-center/items/1/move", { section: "inbox", position: 0 }, 404],
    [DEMO_CREW, "GET", "/leads", undefined, 403],
    [
      DEMO_CREW,
      "POST",
      "/leads/1/activities",
      { activity_type: "email", activity_date: "2026-12-01", appointment_timezone: "UTC" },
      403,
    ],
    [DEMO_CREW, "GET", "/command-center/items?all_businesses=true", undefined, 403],
    [
      DEMO_CREW,
      "POST",
      "/command-center/items",
      { business_id: null, personal: true, section: "inbox", title: "Crew idea" },
      403,
    ],
    [
      DEMO_CREW,
      "POST",
      "/command-center/recurrence/preview",
      { recurrence_type: "daily", recurrence_schedule: {}, recurrence_anchor_on: "2026-12-01" },
      403,
    ],
    // Company document 1 and folder 1 are the demo customer's; the crew has no documents area.
    [HARBOR_OWNER, "GET", "/documents/1/view", undefined, 404],
    [HARBOR_OWNER, "GET", "/documents/1/download", undefined, 404],
    [HARBOR_OWNER, "DELETE", "/documents/1", undefined, 404],
    [HARBOR_OWNER, "PATCH", "/documents/1", { folder_id: null }, 404],
    [HARBOR_OWNER, "GET", "/documents?folder_id=1", undefined, 404],
    [HARBOR_OWNER, "PATCH", "/documents/folders/1", { name: "Taken over" }, 404],
    [HARBOR_OWNER, "PUT", "/documents/folders/1/access", { allowed_user_ids: [] }, 404],
    [DEMO_CREW, "GET", "/documents", undefined, 403],
    [DEMO_CREW, "GET", "/documents/1/view", undefined, 403],
    // Project 1, item 1 and section 1 are the demo customer's.
    [HARBOR_OWNER, "PATCH", "/field-notes/1", { title: "Taken over" }, 404],
    [HARBOR_OWNER, "DELETE", "/field-notes/1", undefined, 404],
    [HARBOR_OWNER, "PATCH", "/field-notes/sections/1", { title: "Taken over" }, 404],
    [HARBOR_OWNER, "DELETE", "/field-notes/sections/1?expected_item_count=2", undefined, 404],
    [HARBOR_OWNER, "PUT", "/field-notes/projects/1/sections/order", { categories: ["timeline"] }, 404],
    [HARBOR_OWNER, "PUT", "/field-notes/projects/1/categories/materials/order", { item_ids: [] }, 404],
    [HARBOR_OWNER, "PATCH", "/field-notes/tasks/91/schedule", { scheduled_start: "2026-12-21" }, 404],
    [DEMO_CREW, "POST", "/field-notes/sections", { project_id: 1, title: "Crew notes" }, 403],
    // Template 3 and template task 1 are the demo customer's; the crew has no project templates area.
    [HARBOR_OWNER, "PATCH", "/project-templates/3", { name: "Taken over" }, 404],
    [HARBOR_OWNER, "POST", "/project-templates/3/duplicate", undefined, 404],
    [HARBOR_OWNER, "DELETE", "/project-templates/tasks/1", undefined, 404],
    [DEMO_CREW, "POST", "/project-templates/3/tasks", { category: "project_tasks", title: "Crew task" }, 403],
    // Field forms: demo's project 3, report 1, photo 1 and form 1 are out of Harborline's reach.
    [HARBOR_OWNER, "GET", "/field-forms/reports?project_id=3&status=submitted", undefined, 404],
    [HARBOR_OWNER, "PUT", "/field-forms/reports/1", { version: 1, answers: {} }, 404],
    [HARBOR_OWNER, "POST", "/field-forms/reports/1/photos", { file_url: "data:image/jpeg;base64,AAAA", request_key: "k-1" }, 404],
    [HARBOR_OWNER, "GET", "/field-forms/projects/3/photos", undefined, 404],
    [HARBOR_OWNER, "GET", "/field-forms/photos/1/download", undefined, 404],
    [HARBOR_OWNER, "GET", "/field-forms/templates?business_id=2", undefined, 404],
    [
      HARBOR_OWNER,
      "PUT",
      "/field-forms/templates/1",
      { title: "Taken", fields: [{ id: "a", label: "A", type: "text" }], version: 1 },
      404,
    ],
    [HARBOR_OWNER, "GET", "/field-forms/schedules?business_id=2", undefined, 404],
    [HARBOR_OWNER, "GET", "/field-notes/projects/3/assignments", undefined, 404],
    [HARBOR_OWNER, "PUT", "/field-notes/projects/3/assignments", { auth_user_ids: [] }, 404],
    [DEMO_CREW, "GET", "/field-forms/reports?business_id=2&status=pending", undefined, 403],
    [OPERATOR, "GET", "/businesses", undefined, 403],
    [OPERATOR, "GET", "/businesses/deleted", undefined, 403],
    [OPERATOR, "GET", "/search?q=roof", undefined, 403],
    [OPERATOR, "GET", "/field-forms/availability", undefined, 403],
    // Business 2, its class code 1 and time entry 1 are the demo customer's; the crew is a member.
    [HARBOR_OWNER, "GET", "/timekeeping/timesheets?business_id=2", undefined, 404],
    [HARBOR_OWNER, "GET", "/timekeeping/class-codes?business_id=2", undefined, 404],
    [HARBOR_OWNER, "PUT", "/timekeeping/class-codes/1", { code: "1", description: "Taken" }, 404],
    [
      HARBOR_OWNER,
      "POST",
      "/timekeeping/entries/1/corrections",
      { version: 1, clock_in_at: "2026-01-01T00:00:00Z", clock_out_at: null, reason: "x" },
      404,
    ],
    [HARBOR_OWNER, "GET", "/timekeeping/master?business_id=2&period=week&start=2026-12-07", undefined, 404],
    [HARBOR_OWNER, "GET", "/timekeeping/rates?business_id=2", undefined, 404],
    [
      HARBOR_OWNER,
      "POST",
      "/timekeeping/rates?business_id=2",
      { class_code_id: 1, effective_on: "2026-12-01", amount: "9" },
      404,
    ],
    [HARBOR_OWNER, "PATCH", "/auth/users/usr_demo_crew/name", { full_name: "Taken" }, 404],
    [HARBOR_OWNER, "GET", "/auth/users/usr_demo_crew/permissions", undefined, 404],
    [HARBOR_OWNER, "GET", "/employees/usr_demo_crew/contact", undefined, 404],
    [HARBOR_OWNER, "PUT", "/employees/usr_demo_crew/contact", {}, 404],
    [HARBOR_OWNER, "GET", "/employees/usr_demo_crew/paperwork", undefined, 404],
    [
      HARBOR_OWNER,
      "POST",
      "/employees/usr_demo_crew/paperwork",
      { document_type: "Other", filename: "a.txt", file_url: "data:text/plain;base64,YQ==" },
      404,
    ],
    [HARBOR_OWNER, "DELETE", "/employees/usr_demo_crew/paperwork/1", undefined, 404],
    [HARBOR_OWNER, "GET", "/employees/usr_demo_crew/paperwork/1/download", undefined, 404],
    [DEMO_CREW, "GET", "/auth/users", undefined, 403],
    [DEMO_CREW, "GET", "/timekeeping/timesheets?business_id=2", undefined, 403],
    [OPERATOR, "GET", "/timekeeping/current", undefined, 403],
    [OPERATOR, "GET", "/auth/me", undefined, 200],
    [OPERATOR, "GET", "/settings/navigation", undefined, 200],
    // History and intelligence: business 2 and project 1 are the demo customer's; the crew has neither area.
    [HARBOR_OWNER, "POST", "/timeline/notes", { object_type: "business", object_id: 2, note: "Taken over" }, 404],
    [HARBOR_OWNER, "POST", "/timeline/notes", { object_type: "project", object_id: 1, note: "Taken over" }, 404],
    [DEMO_CREW, "GET", "/timeline/page", undefined, 403],
    [DEMO_CREW, "POST", "/timeline/notes", { object_type: "business", object_id: 2, note: "Crew note" }, 403],
    [DEMO_CREW, "GET", "/intelligence", undefined, 403],
    [DEMO_CREW, "GET", "/intelligence/search?q=roof", undefined, 403],
    [OPERATOR, "GET", "/intelligence", undefined, 403],
    [OPERATOR, "GET", "/timeline/page", undefined, 403],
    // Layouts are kept per user: no id in the path can name another's.
    [HARBOR_OWNER, "GET", "/settings/dashboard", undefined, 200],
    // Improvements 1 to 6 are the demo customer's: every member sends them, administrators manage them.
    [HARBOR_OWNER, "PATCH", "/feedback/1", { status: "planned" }, 404],
    [HARBOR_OWNER, "DELETE", "/feedback/1", undefined, 404],
    [HARBOR_OWNER, "POST", "/feedback/1/restore", undefined, 404],
    [HARBOR_OWNER, "DELETE", "/feedback/5/permanent", undefined, 404],
    [DEMO_CREW, "POST", "/feedback/submit", { title: "Crew idea" }, 201],
    [DEMO_CREW, "GET", "/feedback", undefined, 403],
    [DEMO_FOREMAN, "GET", "/feedback?include_archived=true", undefined, 403],
    [DEMO_CREW, "PATCH", "/feedback/1", { status: "complete" }, 403],
    [DEMO_FOREMAN, "DELETE", "/feedback/5/permanent", undefined, 403],
    [DEMO_ADMIN, "GET", "/feedback", undefined, 200],
    [OPERATOR, "POST", "/feedback/submit", { title: "Operator idea" }, 403],
    // The account deletion request is the owner's alone.
    [DEMO_ADMIN, "GET", "/settings/account-deletion-request", undefined, 403],
    [DEMO_ADMIN, "POST", "/settings/account-deletion-request", undefined, 403],
    [DEMO_CREW, "POST", "/settings/account-deletion-request", undefined, 403],
    [OPERATOR, "POST", "/settings/account-deletion-request", undefined, 403],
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
    assert.deepEqual(await ids(DEMO_OWNER), [1, 2, 3]);
    assert.deepEqual(await ids(DEMO_CREW), [1, 2], "a member sees the personal entry and their own businesses");
    assert.deepEqual(await ids(HARBOR_OWNER), [4, 5, 6, 7]);
    // A business of its own: the seeded ones have shifts and invoices still open.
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
