// The test controls beyond reset: the service clock, growing the seed, faults
// for one route, dropped answers, a whole-service outage and the request log.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { historyOf } from "../src/history.mjs";

describe("stand-in: clock, growth and failure controls", () => {
  const service = useService();
  let token;
  beforeEach(async () => (token = await service.signIn()));

  const control = (method, path, body) => service.request(method, `/__control${path}`, { body });

  it("runs the service clock from a set instant, frozen on request, and back to real time", async () => {
    const set = await control("PUT", "/clock", { now: "2031-03-02T08:00:00Z", frozen: true });
    assert.deepEqual(set.json, { now: "2031-03-02T08:00:00.000Z", frozen: true, offset_ms: null });
    assert.equal((await service.request("GET", "/maintenance")).json.server_now, "2031-03-02T08:00:00.000Z");
    await control("PUT", "/clock", { now: "2031-03-02T08:00:00Z" });
    const running = Date.parse((await service.request("GET", "/maintenance")).json.server_now);
    assert.ok(running >= Date.parse("2031-03-02T08:00:00Z") && running < Date.parse("2031-03-02T08:01:00Z"));
    await control("DELETE", "/clock");
    assert.ok(Math.abs(Date.parse((await service.request("GET", "/maintenance")).json.server_now) - Date.now()) < 5000);
    assert.equal((await control("PUT", "/clock", { now: "someday" })).status, 400);
  });

  it("makes the seed for the instant a reset names, and for the real time after a plain reset", async () => {
    await control("POST", "/reset", { now: "2030-06-15T12:00:00Z", frozen: true });
    const seededAt = (customerId) => historyOf(service.store, customerId).map((event) => event.occurred_at);
    const times = seededAt(1);
    assert.ok(times.length > 0 && times.every((time) => time < "2030-06-15T12:00:00Z" && time > "2029-06-15"));
    await control("POST", "/reset");
    assert.ok(seededAt(1).every((time) => Math.abs(Date.parse(time) - Date.now()) < 400 * 86_400_000));
    assert.equal((await control("GET", "/clock")).json.frozen, false);
  });

  it("grows every resource that can grow for one customer, leaving the others alone", async () => {
    const answer = await control("POST", "/grow", { count: 1500, customer_id: 2 });
    assert.equal(answer.status, 200);
    assert.deepEqual(answer.json.grown.sort(), [
      "announcements",
      "businesses",
      "company-documents",
      "contacts",
      "equipment",
      "field-forms",
      "finance",
      "improvements",
      "lead-follow-ups",
      "leads",
      "subcontractor-records",
      "timeline-events",
    ]);
    assert.ok(historyOf(service.store, 2).length >= 1500);
    const harbor = await service.signIn("owner@harborline.test");
    assert.equal((await service.request("GET", "/businesses", { token: harbor })).json.businesses.length, 4 + 1500);
    assert.equal((await service.request("GET", "/businesses", { token })).json.businesses.length, 4);
    assert.equal((await control("POST", "/grow", { count: 0 })).status, 400);
    assert.equal((await control("POST", "/grow", { customer_id: 99 })).status, 400);
  });

  it("answers a chosen status for one route pattern only, with a field list for 422", async () => {
    await control("POST", "/faults", { path: "/api/v1/businesses/:id", method: "PATCH", mode: "respond", status: 422 });
    const refused = await service.request("PATCH", "/businesses/2", { token, body: { name: "Renamed" } });
    assert.equal(refused.status, 422);
    assert.deepEqual(refused.json.detail[0].loc, ["body"]);
    await control("POST", "/faults", { path: "/api/v1/businesses/:id", method: "PATCH", mode: "respond", status: 409, times: 0 });
    assert.equal((await service.request("GET", "/businesses", { token })).status, 200, "another route is untouched");
    assert.equal((await service.request("PATCH", "/businesses/3", { token, body: { name: "X" } })).status, 409);
    assert.equal((await service.request("PATCH", "/businesses/3", { token, body: { name: "X" } })).status, 409);
    await control("DELETE", "/faults");
    assert.equal((await service.request("PATCH", "/businesses/3", { token, body: { name: "X" } })).status, 200);
  });

  it("runs a request whose answer it drops", async () => {
    await control("POST", "/faults", { path: "/api/v1/businesses", method: "POST", mode: "drop" });
    await assert.rejects(service.request("POST", "/businesses", { token, body: { name: "Lost Answer LLC" } }));
    const names = (await service.request("GET", "/businesses", { token })).json.businesses.map((business) => business.name);
    assert.ok(names.includes("Lost Answer LLC"), "the change happened although no answer came");
  });

  it("fails every API request and the health check during an outage, then recovers", async () => {
    await control("POST", "/outage", {});
    for (const path of ["/auth/me", "/businesses", "/public/reviews"]) {
      assert.equal((await service.request("GET", path, { token })).status, 503, path);
    }
    assert.equal((await fetch(`${service.origin}/health`)).status, 503);
    await control("POST", "/outage", { mode: "disconnect" });
    await assert.rejects(service.request("GET", "/auth/me", { token }));
    assert.equal((await control("POST", "/outage", { mode: "explode" })).status, 400);
    await control("DELETE", "/outage");
    assert.equal((await service.request("GET", "/auth/me", { token })).status, 200);
  });

  it("keeps the JSON body of each logged request, without passwords", async () => {
    await control("DELETE", "/requests");
    await service.signIn();
    const [login] = (await control("GET", "/requests?path=/api/v1/auth/login")).json;
    assert.deepEqual(login.body, { email: "demo@velmora.test", password: "[redacted]" });
    await service.request("PUT", "/settings/appearance", { token, body: { appearance: "light" } });
    await service.request("PUT", "/settings/appearance", { token, body: "{not json" });
    const log = await control("GET", "/requests?path=/api/v1/settings/appearance");
    assert.deepEqual(
      log.json.map((entry) => entry.body),
      [{ appearance: "light" }, undefined],
    );
  });
});
