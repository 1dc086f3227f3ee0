import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { startService, useService } from "./support.mjs";

describe("stand-in: sign-in and bearer tokens", () => {
  const service = useService();

  it("signs the demo owner in (e-mail case and blanks ignored) and serves /auth/me for the token", async () => {
    const login = await service.request("POST", "/auth/login", {
      body: { email: "  Demo@Velmora.test", password: "velmora-demo" },
    });
    assert.equal(login.status, 200);
    // Shaped like the service's tokens: three base64url parts, the middle one JSON naming the customer.
    const parts = login.json.access_token.split(".");
    assert.equal(parts.length, 3);
    assert.ok(parts.every((part) => /^[A-Za-z0-9_-]+$/.test(part)));
    assert.equal(JSON.parse(Buffer.from(parts[1], "base64url").toString("utf8")).customer_id, 1);
    const me = await service.request("GET", "/auth/me", { token: login.json.access_token });
    assert.equal(me.status, 200);
    assert.equal(me.json.email, "demo@velmora.test");
    assert.equal(me.json.is_owner, true);
    assert.equal(me.json.password_hash, undefined, "no password material leaves the service");
  });

  for (const [name, body, status] of [
    ["a wrong password", { email: "demo@velmora.test", password: "nope" }, 401],
    ["an unknown user", { email: "nobody@velmora.test", password: "velmora-demo" }, 401],
    ["a missing password", { email: "demo@velmora.test" }, 422],
    ["a body that is not JSON", "{email", 422],
  ]) {
    it(`refuses ${name}`, async () => {
      const answer = await service.request("POST", "/auth/login", { body });
      assert.equal(answer.status, status);
      if (status === 401) assert.deepEqual(answer.json, { detail: "Invalid email or password." });
      else assert.ok(Array.isArray(answer.json.detail));
    });
  }

  for (const [name, headers] of [
    ["no Authorization header", {}],
    ["an unknown token", { Authorization: "Bearer not-a-token" }],
    ["another scheme", { Authorization: "Basic ZGVtbzp4" }],
    ["an empty bearer", { Authorization: "Bearer " }],
  ]) {
    it(`answers 401 to ${name}`, async () => {
      const answer = await service.request("GET", "/auth/me", { headers });
      assert.equal(answer.status, 401);
      assert.deepEqual(answer.json, { detail: "Not authenticated" });
    });
  }

  it("forgets every token on reset", async () => {
    const token = await service.signIn();
    service.store.reset();
    assert.equal((await service.request("GET", "/auth/me", { token })).status, 401);
  });

  it("answers CORS preflights for the API", async () => {
    const answer = await service.request("OPTIONS", "/auth/me");
    assert.equal(answer.status, 204);
    assert.match(answer.headers.get("access-control-allow-headers"), /Authorization/);
  });
});

describe("stand-in: test controls", () => {
  const service = useService({ reset: false });

  it("drops the connection, answers a chosen status, then behaves again", async () => {
    const token = await service.signIn();
    await service.request("POST", "/__control/faults", { body: { path: "/api/v1/auth/me", mode: "disconnect" } });
    await assert.rejects(service.request("GET", "/auth/me", { token }));
    await service.request("POST", "/__control/faults", {
      body: {
        path: "/api/v1/auth/*",
        method: "get",
        mode: "respond",
        status: 428,
        body: { detail: { code: "legal_acceptance_required" } },
      },
    });
    const demanded = await service.request("GET", "/auth/me", { token });
    assert.equal(demanded.status, 428);
    assert.equal(demanded.json.detail.code, "legal_acceptance_required");
    assert.equal((await service.request("GET", "/auth/me", { token })).status, 200);
  });

  it("holds a hanging request until the faults are cleared", async () => {
    await service.request("POST", "/__control/faults", { body: { path: "/api/v1/businesses", mode: "hang", times: 0 } });
    let settled = false;
    const hanging = service.request("GET", "/businesses").then(
      () => (settled = true),
      () => (settled = true),
    );
    await new Promise((resolve) => setTimeout(resolve, 150));
    assert.equal(settled, false);
    await service.request("DELETE", "/__control/faults");
    await hanging;
    assert.equal(settled, true);
  });

  it("records the requests with their Authorization header", async () => {
    await service.request("DELETE", "/__control/requests");
    const token = await service.signIn();
    await service.request("GET", "/businesses?offset=0", { token });
    const log = await service.request("GET", "/__control/requests?path=/api/v1/businesses");
    assert.deepEqual(log.json, [
      { method: "GET", path: "/api/v1/businesses", search: "?offset=0", headers: { authorization: `Bearer ${token}` } },
    ]);
  });

  it("refuses a fault without a valid mode", async () => {
    const answer = await service.request("POST", "/__control/faults", { body: { path: "/api/v1/x", mode: "explode" } });
    assert.equal(answer.status, 400);
  });

  it("is absent unless enabled", async () => {
    const plain = await startService({ controls: false });
    try {
      assert.equal((await plain.request("POST", "/__control/reset")).status, 404);
    } finally {
      await plain.close();
    }
  });
});
