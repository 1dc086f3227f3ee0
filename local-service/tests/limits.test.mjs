// What the stand-in refuses to hold or to answer: oversized bodies, an unbounded
// analytics log, expired tokens, foreign Host headers, and test controls read
// from another origin.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import http from "node:http";
import { registration, useService } from "./support.mjs";
import { MAX_BODY_BYTES } from "../src/http.mjs";
import { analyticsLog } from "../src/routes/shell/analyticsEvents.mjs";
import { createStore } from "../src/store/index.mjs";
import { tokenLifetimeFromEnvironment } from "../src/store/tokens.mjs";

/** A raw request, so that Host, Origin and chunked bodies are exactly what the test says. */
function rawRequest(origin, { method = "GET", path, headers = {}, chunks = [] }) {
  const { port } = new URL(origin);
  return new Promise((resolve, reject) => {
    const req = http.request({ host: "127.0.0.1", port, method, path, headers, setHost: !("Host" in headers) }, (res) => {
      let text = "";
      res.setEncoding("utf8");
      res.on("data", (chunk) => (text += chunk));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, json: text ? JSON.parse(text) : undefined }));
    });
    req.on("error", reject);
    for (const chunk of chunks) req.write(chunk);
    req.end();
  });
}

describe("stand-in limits", () => {
  const service = useService();

  it("answers 413 to a body over the limit, announced or chunked, and still takes one at the limit", async () => {
    const login = (body) => JSON.stringify({ email: "demo@velmora.test", password: "velmora-demo", padding: body });
    const padded = (size) => login("x".repeat(size - login("").length));
    /** @type {[name: string, headers: Record<string, string>, chunks: string[], status: number][]} */
    const cases = [
      ["announced by Content-Length", { "Content-Type": "application/json" }, [padded(MAX_BODY_BYTES + 1)], 413],
      [
        "chunked",
        { "Content-Type": "application/json", "Transfer-Encoding": "chunked" },
        Array(5).fill(padded(MAX_BODY_BYTES / 4 + 1)),
        413,
      ],
      ["exactly at the limit", { "Content-Type": "application/json" }, [padded(MAX_BODY_BYTES)], 200],
    ];
    for (const [name, headers, chunks, status] of cases) {
      const answer = await rawRequest(service.origin, { method: "POST", path: "/api/v1/auth/login", headers, chunks });
      assert.equal(answer.status, status, name);
      if (status === 413) assert.equal(answer.json.detail, "Request body too large.", name);
    }
    const beacon = await rawRequest(service.origin, {
      method: "POST",
      path: "/api/v1/analytics/events",
      headers: { "Content-Type": "text/plain", "Transfer-Encoding": "chunked" },
      chunks: [JSON.stringify({ event_type: "x", event_id: "big", properties: { pad: "y".repeat(70 * 1024) } })],
    });
    assert.equal(beacon.status, 413, "an analytics event over its own limit, also when chunked");
    assert.deepEqual((await service.testRoute("GET", "/analytics/events")).json, []);
  });

  it("keeps the newest analytics deliveries up to its limit and still counts recent repeats", async () => {
    analyticsLog(service.store).limit = 3;
    const send = (id) =>
      service.request("POST", "/analytics/events", { body: { event_type: "page_view", event_id: id, properties: {} } });
    for (const id of ["a", "b", "c", "d", "e"]) assert.equal((await send(id)).status, 202);
    const log = analyticsLog(service.store);
    assert.deepEqual(
      log.deliveries.map((entry) => entry.event.event_id),
      ["c", "d", "e"],
    );
    assert.deepEqual([...log.eventIds], ["c", "d", "e"]);
    assert.equal((await send("e")).json.duplicate, true);
    assert.equal((await send("a")).json.duplicate, false, "an evicted id counts as new");
    assert.deepEqual(
      log.deliveries.map((entry) => entry.event.event_id),
      ["e", "e", "a"],
    );
  });

  it("lets a token expire after its lifetime on the service clock", async () => {
    const token = await service.signIn();
    const lifetime = service.store.tokenLifetimeMs;
    const at = (ms) => service.store.clock.set(Date.now() + ms, { frozen: true });
    at(lifetime - 60_000);
    assert.equal((await service.request("GET", "/auth/me", { token })).status, 200);
    at(lifetime + 60_000);
    assert.equal((await service.request("GET", "/auth/me", { token })).status, 401);
    service.store.clock.reset();
  });

  it("takes the token lifetime from its setting, long by default", () => {
    /** @type {[env: NodeJS.ProcessEnv, hours: number][]} */
    const cases = [
      [{}, 30 * 24],
      [{ VELMORA_TOKEN_LIFETIME_HOURS: "2" }, 2],
      [{ VELMORA_TOKEN_LIFETIME_HOURS: "0" }, 30 * 24],
      [{ VELMORA_TOKEN_LIFETIME_HOURS: "soon" }, 30 * 24],
    ];
    for (const [env, hours] of cases) assert.equal(tokenLifetimeFromEnvironment(env), hours * 3_600_000, JSON.stringify(env));
    assert.equal(createStore({ tokenLifetimeMs: 1000 }).tokens.lifetimeMs, 1000);
  });

  it("refuses a Host other than a loopback name with its own port (DNS rebinding)", async () => {
    const { port } = new URL(service.origin);
    const cases = [
      [`127.0.0.1:${port}`, 200],
      [`localhost:${port}`, 200],
      [`LOCALHOST:${port}`, 200],
      [`[::1]:${port}`, 200],
      ["evil.example", 421],
      [`evil.example:${port}`, 421],
      [`127.0.0.1:${Number(port) + 1}`, 421],
      ["127.0.0.1", 421],
    ];
    for (const [host, status] of cases) {
      for (const path of ["/api/v1/maintenance", "/health", "/__control/clock"]) {
        const answer = await rawRequest(service.origin, { path, headers: { Host: host } });
        assert.equal(answer.status, status, `${host} ${path}`);
      }
    }
    const missing = await rawRequest(service.origin, { path: "/api/v1/maintenance", headers: { Host: "" } });
    assert.equal(missing.status, 421);
  });

  it("answers test controls only to requests without an Origin or from its own, and never to other origins", async () => {
    const token = await service.signIn();
    const { port } = new URL(service.origin);
    const paths = ["/__control/clock", "/api/v1/__test__/mail", "/api/v1/__test__/analytics/events"];
    const cases = [
      [undefined, 200],
      [`http://127.0.0.1:${port}`, 200],
      [`http://localhost:${port}`, 200],
      ["http://evil.example", 403],
      [`http://127.0.0.1:${Number(port) + 1}`, 403],
      ["null", 403],
    ];
    for (const [origin, status] of cases) {
      for (const path of paths) {
        const answer = await rawRequest(service.origin, { path, headers: origin ? { Origin: origin } : {} });
        assert.equal(answer.status, status, `${origin} ${path}`);
        assert.equal(answer.headers["access-control-allow-origin"], undefined, `${path} is never readable cross-origin`);
      }
    }
    const preflight = await rawRequest(service.origin, {
      method: "OPTIONS",
      path: "/api/v1/__test__/mail",
      headers: { Origin: "http://evil.example" },
    });
    assert.equal(preflight.status, 403);
    // The API itself stays open to the interface, wherever it runs.
    const me = await rawRequest(service.origin, {
      path: "/api/v1/auth/me",
      headers: { Origin: "http://evil.example", Authorization: `Bearer ${token}` },
    });
    assert.deepEqual([me.status, me.headers["access-control-allow-origin"]], [200, "*"]);
  });
});

describe("stand-in without test controls", () => {
  const service = useService({ controls: false });
  const printed = [];
  let log;
  before(() => {
    log = console.log;
    console.log = (line) => printed.push(String(line));
  });
  after(() => (console.log = log));

  it("prints each account link it would e-mail on one marked console line, and has no test routes", async () => {
    const email = "new.owner@example.com";
    const register = await service.request("POST", "/auth/register", { body: registration({ email }) });
    assert.equal(register.status, 201);
    await service.request("POST", "/auth/verification-email", { body: { email } });
    await service.request("POST", "/auth/forgot-password", { body: { email: "nobody@example.com" } });
    const lines = printed.filter((line) => line.startsWith("[stand-in mail]"));
    assert.equal(lines.length, 2, "registration and the resend; no line for an unknown address");
    const pattern = new RegExp(
      `^\\[stand-in mail\\] to ${email.replace(".", "\\.")}: verify-email (${service.origin}/verify-email\\?token=\\S+)$`,
    );
    const links = lines.map((line) => pattern.exec(line)?.[1]);
    assert.ok(links.every(Boolean), lines.join("\n"));
    const token = new URL(links[0]).searchParams.get("token");
    const verified = await service.request("POST", "/auth/verify-email", { body: { token } });
    assert.equal(verified.status, 200);
    assert.equal((await fetch(`${service.origin}/api/v1/__test__/mail`)).status, 404);
  });
});
