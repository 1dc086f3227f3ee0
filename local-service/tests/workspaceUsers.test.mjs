import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

const OWNER = "demo@velmora.test";
const ADMIN = "avery.admin@velmora.test";
const CREW = "crew@velmora.test";
const HARBOR_OWNER = "owner@harborline.test";

describe("stand-in: workspace users", () => {
  const service = useService({ signIn: [OWNER, ADMIN, CREW, HARBOR_OWNER] });
  const { tokens } = service;

  const call = (email, method, path, body) => service.request(method, path, { token: tokens[email], body });
  const users = async (email = OWNER) => (await call(email, "GET", "/auth/users")).json;
  const userPath = (id, rest = "") => `/auth/users/${encodeURIComponent(id)}${rest}`;
  const byEmail = async (email) => (await users()).find((user) => user.email === email);

  it("lists the workspace's users with both identities, in a stable order", async () => {
    const list = await users();
    assert.ok(list.length >= 38);
    assert.deepEqual(Object.keys(list[0]), [
      "id",
      "tenant_user_id",
      "email",
      "full_name",
      "role",
      "is_owner",
      "is_foreman",
      "is_active",
      "is_current_user",
    ]);
    assert.deepEqual(
      list.filter((user) => user.is_current_user).map((user) => user.email),
      [OWNER],
    );
    assert.ok(
      list.some((user) => user.tenant_user_id === null),
      "invited users without a number",
    );
    assert.ok(list.filter((user) => user.is_active === false).length >= 3, "some whose access was removed");
    assert.ok(list.filter((user) => user.is_foreman).length >= 3, "foremen");
    assert.ok(list.filter((user) => user.role === "admin").length >= 2, "the owner and an administrator");
    const encoded = list.filter((user) => encodeURIComponent(user.id) !== user.id);
    assert.ok(encoded.length >= 30, "ids that need encoding in a path");
    assert.ok(encoded.some((user) => user.id.includes("/")));
    assert.ok(
      list.every((user) => user.email.endsWith("@velmora.test")),
      "only the own customer's users",
    );
    assert.deepEqual(
      (await users(ADMIN)).map((user) => user.id),
      list.map((user) => user.id),
    );
  });

  it("creates an Employee, a Foreman and an Admin with a temporary password that signs in", async () => {
    const body = (fields) => ({
      full_name: " Rosa Diaz ",
      email: "rosa@velmora.test",
      role: "member",
      primary_business_id: 2,
      additional_business_ids: [3, 2],
      ...fields,
    });
    const made = await call(OWNER, "POST", "/auth/users", body({}));
    assert.equal(made.status, 201);
    assert.equal(made.json.full_name, "Rosa Diaz");
    assert.deepEqual([made.json.role, made.json.is_foreman, made.json.is_active], ["member", false, true]);
    assert.ok(Number.isInteger(made.json.tenant_user_id));
    assert.equal(typeof made.json.temporary_password, "string");
    const signIn = await service.request("POST", "/auth/login", {
      body: { email: "rosa@velmora.test", password: made.json.temporary_password },
    });
    assert.equal(signIn.status, 200);
    assert.ok(!("temporary_password" in (await byEmail("rosa@velmora.test"))), "shown once, never listed");
    const logged = await service.request("GET", "/__control/requests");
    assert.ok(!logged.text.includes(made.json.temporary_password), "never in the request log");
    assert.ok(
      !JSON.stringify(service.store.users.get(made.json.id)).includes(made.json.temporary_password),
      "stored only as a hash",
    );
    const mustChange = await service.request("GET", "/auth/me", { token: signIn.json.access_token });
    assert.equal(mustChange.json.must_change_password, true);
    assert.deepEqual((await call(OWNER, "GET", userPath(made.json.id, "/business-access"))).json, {
      primary_business_id: 2,
      business_ids: [2, 3],
      needs_review: false,
    });

    const foreman = await call(OWNER, "POST", "/auth/users", body({ email: "fred@velmora.test", is_foreman: true }));
    assert.deepEqual([foreman.json.role, foreman.json.is_foreman], ["member", true]);
    assert.equal((await call(OWNER, "GET", userPath(foreman.json.id, "/permissions"))).json.overrides.foreman, true);
    const admin = await call(OWNER, "POST", "/auth/users", body({ email: "ada@velmora.test", role: "admin" }));
    assert.deepEqual([admin.json.role, admin.json.is_foreman], ["admin", false]);

    const refusals = [
      [body({}), 409],
      [body({ email: "x@velmora.test", primary_business_id: 5 }), 422],
      [body({ email: "x@velmora.test", full_name: "  " }), 422],
      [body({ email: "not-an-address" }), 422],
      [body({ email: "x@velmora.test", role: "owner" }), 422],
    ];
    for (const [payload, status] of refusals)
      assert.equal((await call(OWNER, "POST", "/auth/users", payload)).status, status, JSON.stringify(payload));
  });

  it("renames, changes roles, removes and restores access and deletes, by encoded id", async () => {
    const target = (await users()).find((user) => user.id.includes("/") && user.tenant_user_id !== null);
    assert.equal((await call(OWNER, "PATCH", userPath(target.id, "/name"), { full_name: "  Renamed Worker " })).status, 204);
    assert.equal((await byEmail(target.email)).full_name, "Renamed Worker");
    assert.equal((await call(OWNER, "PATCH", userPath(target.id, "/name"), { full_name: "x".repeat(201) })).status, 422);

    for (const [role, expected] of /** @satisfies {[role: string, expected: [role: string, isForeman: boolean]][]} */ ([
      ["foreman", ["member", true]],
      ["admin", ["admin", false]],
      ["employee", ["member", false]],
    ])) {
      assert.equal((await call(OWNER, "PATCH", userPath(target.id, "/role"), { role })).status, 204);
      const after = await byEmail(target.email);
      assert.deepEqual([after.role, after.is_foreman], expected, role);
    }
    const token = await service.signIn(target.email);
    assert.equal((await call(OWNER, "PATCH", userPath(target.id, "/access"), { is_active: false })).status, 204);
    assert.equal((await byEmail(target.email)).is_active, false);
    assert.equal((await service.request("GET", "/auth/me", { token })).status, 401, "the removed user's sessions end");
    await call(OWNER, "PATCH", userPath(target.id, "/access"), { is_active: true });
    assert.equal((await byEmail(target.email)).is_active, true);
    const entriesOf = async (business) =>
      (await call(OWNER, "GET", `/timekeeping/timesheets?business_id=${business}`)).json.filter(
        (entry) => entry.user_id === target.tenant_user_id,
      ).length;
    const kept = (await entriesOf(2)) + (await entriesOf(3));
    assert.equal((await call(OWNER, "DELETE", userPath(target.id))).status, 204);
    assert.equal(await byEmail(target.email), undefined);
    assert.equal((await entriesOf(2)) + (await entriesOf(3)), kept, "the deleted user's time is kept");
    assert.equal(
      (await service.request("POST", "/auth/login", { body: { email: target.email, password: "velmora-demo" } })).status,
      401,
    );
    assert.equal((await call(OWNER, "DELETE", userPath(target.id))).status, 404);
  });

  it("reads and writes permission overrides, keeping what the user may reach in step", async () => {
    const crew = await byEmail(CREW);
    const read = async () => (await call(ADMIN, "GET", userPath(crew.id, "/permissions"))).json;
    assert.deepEqual(await read(), { role: "member", is_owner: false, permissions: [], overrides: {} });
    assert.equal((await call(CREW, "GET", "/auth/me")).json.permissions, null, "no override: the role's defaults");
    const foreman = await byEmail("frankie.foreman@velmora.test");
    const seededGrant = (await call(ADMIN, "GET", userPath(foreman.id, "/permissions"))).json;
    assert.deepEqual(
      [seededGrant.permissions, seededGrant.overrides],
      [["forms"], { foreman: true, chat_initiate: true, forms: true }],
      "seeded grants are overrides too",
    );
    const overrides = { equipment: true, documents: true, documents_download: false, chat_initiate: true };
    assert.equal((await call(OWNER, "PUT", userPath(crew.id, "/permissions"), { overrides })).status, 204);
    assert.deepEqual(await read(), { role: "member", is_owner: false, permissions: ["equipment", "documents"], overrides });
    const me = (await call(CREW, "GET", "/auth/me")).json;
    assert.deepEqual(me.permissions, ["equipment", "documents", "projects", "timekeeping"]);
    // The area guards follow the same list at once.
    assert.equal((await call(CREW, "GET", "/leads")).status, 403);
    await call(OWNER, "PUT", userPath(crew.id, "/permissions"), { overrides: { ...overrides, leads: true } });
    assert.equal((await call(CREW, "GET", "/leads")).status, 200);
    assert.ok((await call(CREW, "GET", "/auth/me")).json.permissions.includes("leads"));
    // A role change recomputes the list: an administrator reaches every area not switched off.
    await call(OWNER, "PATCH", userPath(crew.id, "/role"), { role: "admin" });
    assert.equal((await call(CREW, "GET", "/auth/me")).json.permissions.length, 12 + 2);
    const admin = await byEmail(ADMIN);
    assert.equal((await call(OWNER, "GET", userPath(admin.id, "/permissions"))).json.permissions.length, 12);
    assert.equal((await call(OWNER, "PUT", userPath(crew.id, "/permissions"), { overrides: { flying: true } })).status, 422);
    assert.equal((await call(OWNER, "PUT", userPath(crew.id, "/permissions"), { overrides: { equipment: "yes" } })).status, 422);
  });

  it("keeps business access with the primary first, never twice, and reports older access for review", async () => {
    const foreman = await byEmail("frankie.foreman@velmora.test");
    assert.deepEqual((await call(ADMIN, "GET", userPath(foreman.id, "/business-access"))).json, {
      primary_business_id: 2,
      business_ids: [2, 3],
      needs_review: true,
    });
    assert.equal(
      (
        await call(OWNER, "PUT", userPath(foreman.id, "/business-access"), {
          primary_business_id: 3,
          additional_business_ids: [3, 2, 2],
        })
      ).status,
      204,
    );
    assert.deepEqual((await call(ADMIN, "GET", userPath(foreman.id, "/business-access"))).json, {
      primary_business_id: 3,
      business_ids: [3, 2],
      needs_review: false,
    });
    assert.equal(
      (
        await call(OWNER, "PUT", userPath(foreman.id, "/business-access"), {
          primary_business_id: 1,
          additional_business_ids: [],
        })
      ).status,
      422,
      "not the personal entry",
    );
  });

  it("answers members only their own businesses, and answers as an older service when told", async () => {
    const list = async (email) => (await call(email, "GET", "/businesses")).json;
    assert.deepEqual(
      (await list(OWNER)).businesses.map((business) => business.id),
      [1, 2, 3, 15],
    );
    assert.deepEqual(
      (await list(ADMIN)).businesses.map((business) => business.id),
      [1, 2, 3, 15],
    );
    const crew = await list(CREW);
    assert.deepEqual(
      [crew.businesses.map((business) => business.id), crew.active_business_id, crew.primary_business_id],
      [[1, 2], 2, 2],
    );
    const crewUser = await byEmail(CREW);
    await call(OWNER, "PUT", userPath(crewUser.id, "/business-access"), { primary_business_id: 3, additional_business_ids: [] });
    const moved = await list(CREW);
    assert.deepEqual(
      [moved.businesses.map((business) => business.id), moved.active_business_id, moved.primary_business_id],
      [[1, 3], 3, 3],
    );

    assert.equal((await service.testRoute("PUT", "/businesses/older-service", { on: true })).status, 204);
    assert.ok(!("primary_business_id" in (await list(OWNER))));
    await service.testRoute("PUT", "/businesses/older-service", { on: false });
    assert.equal((await list(OWNER)).primary_business_id, 2);
  });

  it("lets administrators read and only the owner change users; other customers' users are not found", async () => {
    const crew = await byEmail(CREW);
    const cases = [
      [CREW, "GET", "/auth/users", undefined, 403],
      [CREW, "GET", userPath(crew.id, "/permissions"), undefined, 403],
      [ADMIN, "POST", "/auth/users", { full_name: "X", email: "x@velmora.test", role: "member", primary_business_id: 2 }, 403],
      [ADMIN, "PATCH", userPath(crew.id, "/role"), { role: "admin" }, 403],
      [ADMIN, "DELETE", userPath(crew.id), undefined, 403],
      [ADMIN, "PUT", userPath(crew.id, "/permissions"), { overrides: {} }, 403],
      [HARBOR_OWNER, "GET", userPath(crew.id, "/permissions"), undefined, 404],
      [HARBOR_OWNER, "PATCH", userPath(crew.id, "/name"), { full_name: "Taken" }, 404],
      [HARBOR_OWNER, "DELETE", userPath(crew.id), undefined, 404],
      [OWNER, "PATCH", userPath((await byEmail(OWNER)).id, "/role"), { role: "employee" }, 403],
      [OWNER, "PATCH", userPath((await byEmail(OWNER)).id, "/access"), { is_active: false }, 403],
    ];
    for (const [email, method, path, body, status] of cases) {
      const answer = await call(email, method, path, body);
      assert.equal(answer.status, status, `${email} ${method} ${path}`);
      assert.equal(typeof answer.json.detail, "string");
    }
    assert.equal((await byEmail(CREW)).full_name, "Casey Crew");
  });
});
