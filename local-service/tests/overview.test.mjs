// The dashboard's overview lists in the stand-in: open shifts for administrators,
// reports awaiting the user's review and the review with its version check.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

const OWNER = "demo@velmora.test";
const ADMIN = "avery.admin@velmora.test";
const FOREMAN = "frankie.foreman@velmora.test";
const CREW = "crew@velmora.test";

describe("stand-in: overview lists", () => {
  const service = useService({ now: "2026-12-13T17:00:00Z", signIn: [OWNER, ADMIN, FOREMAN, CREW] });
  const { tokens } = service;
  const call = (email, method, path, body) => service.request(method, path, { token: tokens[email], body });

  it("lists the open shifts to administrators only, each with its job site's zone", async () => {
    const crew = await call(OWNER, "GET", "/overview/employees");
    assert.equal(crew.status, 200, crew.text);
    assert.ok(crew.json.length > 0, "the seed leaves shifts running");
    for (const entry of crew.json) {
      assert.ok(entry.employee_name && entry.clock_in_at <= "2026-12-13T17:00:00Z");
      assert.doesNotThrow(() => new Intl.DateTimeFormat("en-US", { timeZone: entry.timezone }));
    }
    for (const email of [FOREMAN, CREW]) assert.equal((await call(email, "GET", "/overview/employees")).status, 403, email);
  });

  it("takes a reviewed report off the reviewer's list only, and refuses a stale version", async () => {
    const listed = (await call(OWNER, "GET", "/overview/reports")).json;
    assert.ok(listed.length > 0, "the seed has submitted reports");
    const [first] = listed;
    assert.ok(first.title && first.project_name);
    const report = (await call(OWNER, "GET", `/overview/reports/${first.id}`)).json;
    assert.equal(report.status, "submitted");

    const reviewed = await call(ADMIN, "POST", `/overview/reports/${first.id}/review`, { version: report.version });
    assert.equal(reviewed.status, 204, reviewed.text);
    assert.ok(!(await call(ADMIN, "GET", "/overview/reports")).json.some((entry) => entry.id === first.id));
    assert.equal((await call(ADMIN, "GET", `/overview/reports/${first.id}`)).status, 404);

    const stale = await call(OWNER, "POST", `/overview/reports/${first.id}/review`, { version: report.version });
    assert.equal(stale.status, 409);
    assert.match(stale.json.detail, /changed since you opened it/);
    const fresh = (await call(OWNER, "GET", `/overview/reports/${first.id}`)).json;
    assert.equal((await call(OWNER, "POST", `/overview/reports/${first.id}/review`, { version: fresh.version })).status, 204);
    assert.ok(!(await call(OWNER, "GET", "/overview/reports")).json.some((entry) => entry.id === first.id));
  });

  it("needs the forms area for the reports and a version for the review", async () => {
    assert.equal((await call(CREW, "GET", "/overview/reports")).status, 403);
    const [first] = (await call(OWNER, "GET", "/overview/reports")).json;
    assert.equal((await call(OWNER, "POST", `/overview/reports/${first.id}/review`, {})).status, 422);
  });
});
