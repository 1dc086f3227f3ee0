// The public maintenance status and its test control.
import { once } from "node:events";
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { createServiceServer } from "../src/app.mjs";

describe("maintenance status", () => {
  const service = useService();

  it("answers publicly with the service's clock and no announcement at first", async () => {
    const answer = await service.request("GET", "/maintenance");
    assert.equal(answer.status, 200);
    assert.equal(answer.json.announcement, null);
    assert.ok(Math.abs(Date.parse(answer.json.server_now) - Date.now()) < 5000);
    assert.equal(answer.headers.get("cache-control"), "no-store");
  });

  it("announces a window relative to its clock, with a new revision per schedule, and clears it", async () => {
    await service.testRoute("PUT", "/maintenance", { starts_in_ms: 600_000, duration_ms: 1_800_000 });
    const first = (await service.request("GET", "/maintenance")).json;
    const { revision, starts_at, expires_at } = first.announcement;
    assert.equal(revision, 1);
    assert.ok(Math.abs(Date.parse(starts_at) - Date.parse(first.server_now) - 600_000) < 5000);
    assert.equal(Date.parse(expires_at) - Date.parse(starts_at), 1_800_000);

    await service.testRoute("PUT", "/maintenance", { starts_in_ms: 300_000 });
    assert.equal((await service.request("GET", "/maintenance")).json.announcement.revision, 2);

    await service.testRoute("PUT", "/maintenance", { announcement: null });
    assert.equal((await service.request("GET", "/maintenance")).json.announcement, null);
    const bad = await service.testRoute("PUT", "/maintenance", { starts_in_ms: "soon" });
    assert.equal(bad.status, 422);
  });

  it("offers the schedule control only with the test controls", async () => {
    const server = createServiceServer();
    server.listen(0, "127.0.0.1");
    await once(server, "listening");
    const { port } = /** @type {import("node:net").AddressInfo} */ (server.address());
    try {
      const response = await fetch(`http://127.0.0.1:${port}/api/v1/__test__/maintenance`, {
        method: "PUT",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ starts_in_ms: 0 }),
      });
      assert.equal(response.status, 404);
    } finally {
      server.close();
    }
  });
});
