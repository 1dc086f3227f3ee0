import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

const OWNER = "demo@velmora.test";
const CREW = "crew@velmora.test";

describe("stand-in: navigation, appearance, search, unread announcements and form availability", () => {
  const service = useService({ signIn: [OWNER, CREW] });
  const { tokens } = service;

  const call = (email, method, path, body) => service.request(method, path, { token: tokens[email], body });
  // The test-only routes live below the API.
  async function testRoute(method, path, body) {
    const response = await fetch(`${service.origin}/api/v1/__test__${path}`, {
      method,
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(body),
    });
    assert.ok(response.ok, `${method} ${path} answered ${response.status}`);
  }

  it("refuses every shell setting without a token", async () => {
    for (const [method, path] of [
      ["GET", "/settings/navigation"],
      ["PUT", "/settings/navigation"],
      ["GET", "/settings/appearance"],
      ["GET", "/search?q=roof"],
      ["GET", "/announcements/unread"],
      ["GET", "/field-forms/availability"],
    ]) {
      assert.equal((await call(null, method, path)).status, 401, `${method} ${path}`);
    }
  });

  it("keeps each user's navigation arrangement apart, empty until saved", async () => {
    assert.deepEqual((await call(OWNER, "GET", "/settings/navigation")).json, { order: [], hidden_ids: [] });
    const saved = await call(OWNER, "PUT", "/settings/navigation", {
      order: ["chat", "home", "chat"],
      hidden_ids: ["leads", "settings"],
    });
    assert.equal(saved.status, 200);
    assert.deepEqual(saved.json, { order: ["chat", "home"], hidden_ids: ["leads"] });
    assert.deepEqual((await call(OWNER, "GET", "/settings/navigation")).json, saved.json);
    assert.deepEqual((await call(CREW, "GET", "/settings/navigation")).json, { order: [], hidden_ids: [] });
  });

  it("rejects a navigation arrangement that is not two lists of ids", async () => {
    for (const body of [{ order: "home", hidden_ids: [] }, { order: [], hidden_ids: [1] }, { order: [] }]) {
      assert.equal((await call(OWNER, "PUT", "/settings/navigation", body)).status, 422, JSON.stringify(body));
    }
  });

  it("stores light or dark per user and rejects anything else", async () => {
    assert.deepEqual((await call(OWNER, "GET", "/settings/appearance")).json, { appearance: "dark" });
    assert.deepEqual((await call(OWNER, "PUT", "/settings/appearance", { appearance: "light" })).json, { appearance: "light" });
    assert.deepEqual((await call(OWNER, "GET", "/settings/appearance")).json, { appearance: "light" });
    assert.deepEqual((await call(CREW, "GET", "/settings/appearance")).json, { appearance: "dark" });
    assert.equal((await call(OWNER, "PUT", "/settings/appearance", { appearance: "sepia" })).status, 422);
  });

  it("searches the four groups for users with the intelligence area only", async () => {
    const { status, json } = await call(OWNER, "GET", "/search?q=%20ROOF%20");
    assert.equal(status, 200);
    assert.deepEqual(Object.keys(json).sort(), ["businesses", "command_center", "contacts", "timeline"]);
    assert.deepEqual(
      json.businesses.map((result) => result.title),
      ["Summit Roofing Co."],
    );
    assert.ok(json.timeline.some((result) => result.title === "Roof inspection completed"));
    assert.ok(json.command_center.every((result) => typeof result.url === "string" && result.url.startsWith("/app")));
    assert.deepEqual((await call(OWNER, "GET", "/search?q=")).json.contacts, []);
    assert.equal((await call(CREW, "GET", "/search?q=roof")).status, 403);
  });

  it("counts unread announcements per user", async () => {
    assert.deepEqual((await call(OWNER, "GET", "/announcements/unread")).json, { count: 105 });
    await testRoute("POST", "/announcements/read-all", { email: "demo@velmora.test" });
    assert.deepEqual((await call(OWNER, "GET", "/announcements/unread")).json, { count: 0 });
    assert.deepEqual((await call(CREW, "GET", "/announcements/unread")).json, { count: 105 });
  });

  it("lists an employee's form assignments only once forms are granted", async () => {
    assert.equal((await call(CREW, "GET", "/field-forms/availability")).status, 403);
    await testRoute("PUT", "/accounts/permissions", { email: "crew@velmora.test", permissions: ["forms"] });
    assert.deepEqual((await call(CREW, "GET", "/field-forms/availability")).json, { assignments: [] });
    await testRoute("POST", "/form-assignments", { email: "crew@velmora.test", project_id: 12 });
    assert.deepEqual((await call(CREW, "GET", "/field-forms/availability")).json, { assignments: [{ project_id: 12 }] });
  });
});
