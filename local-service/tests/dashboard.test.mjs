import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { DASHBOARD_WIDGET_IDS } from "../src/routes/dashboard/dashboardSettings.mjs";
import { FIRST_RUN_OWNER_EMAIL } from "../src/store/seed/dashboard.mjs";
import { useService } from "./support.mjs";

const DEFAULT_ORDER = DASHBOARD_WIDGET_IDS;
const rest = (...first) => [...first, ...DEFAULT_ORDER.filter((id) => !first.includes(id))];

describe("stand-in: dashboard layout", () => {
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn()));

  const call = (token, method, body) => service.request(method, "/settings/dashboard", { token, body });

  it("answers the default layout to a user who never saved one, and 401 without a token", async () => {
    assert.deepEqual((await call(owner, "GET")).json, { order: DEFAULT_ORDER, hidden_ids: [] });
    assert.equal((await call(null, "GET")).status, 401);
    assert.equal((await call(null, "PUT", { order: [], hidden_ids: [] })).status, 401);
  });

  it("answers seeded layouts as they were stored: old ids, hidden widgets, a missing hidden list", async () => {
    const legacy = (await call(await service.signIn("avery.admin@velmora.test"), "GET")).json;
    assert.ok(legacy.order.includes("today-projects"));
    assert.deepEqual(legacy.hidden_ids, ["project-summary", "equipment-today"]);
    assert.deepEqual((await call(await service.signIn("owner@harborline.test"), "GET")).json.hidden_ids, [
      "upcoming-risks",
      "estimate-snapshot",
    ]);
    assert.equal("hidden_ids" in (await call(await service.signIn("admin@harborline.test"), "GET")).json, false);
  });

  // [sent, answered]
  const SAVES = [
    [
      { order: ["upcoming-risks", "calendar-today"], hidden_ids: ["calendar-today"] },
      { order: rest("upcoming-risks", "calendar-today"), hidden_ids: ["calendar-today"] },
    ],
    [
      {
        order: ["equipment-maintenance", "upcoming-risks", "equipment-today", "no-such-widget", "upcoming-risks"],
        hidden_ids: ["equipment-today", "nope"],
      },
      { order: rest("equipment-summary", "upcoming-risks"), hidden_ids: ["equipment-summary"] },
    ],
    // An old layout's projects widget stays hidden only when both of its predecessors were.
    [
      { order: ["today-projects"], hidden_ids: ["project-summary"] },
      { order: DEFAULT_ORDER, hidden_ids: [] },
    ],
    [
      { order: ["today-projects"], hidden_ids: ["project-summary", "today-projects"] },
      { order: DEFAULT_ORDER, hidden_ids: ["project-summary"] },
    ],
    [
      { order: [], hidden_ids: null },
      { order: DEFAULT_ORDER, hidden_ids: [] },
    ],
    [{ order: [] }, { order: DEFAULT_ORDER, hidden_ids: [] }],
  ];
  for (const [sent, answered] of SAVES) {
    it(`saves ${JSON.stringify(sent)} normalised and reads it back`, async () => {
      const saved = await call(owner, "PUT", sent);
      assert.equal(saved.status, 200);
      assert.deepEqual(saved.json, answered);
      assert.deepEqual((await call(owner, "GET")).json, answered);
    });
  }

  it("refuses malformed lists with 422 and keeps the saved layout", async () => {
    await call(owner, "PUT", { order: ["calendar-today"], hidden_ids: ["upcoming-risks"] });
    for (const body of [
      { order: "calendar-today", hidden_ids: [] },
      { order: [1, 2], hidden_ids: [] },
      { order: [], hidden_ids: "upcoming-risks" },
      { order: [], hidden_ids: [{}] },
      { hidden_ids: [] },
      { order: Array.from({ length: 101 }, () => "calendar-today"), hidden_ids: [] },
    ]) {
      assert.equal((await call(owner, "PUT", body)).status, 422, JSON.stringify(body).slice(0, 80));
    }
    assert.deepEqual((await call(owner, "GET")).json.hidden_ids, ["upcoming-risks"]);
  });

  it("keeps one layout per user", async () => {
    const admin = await service.signIn("avery.admin@velmora.test");
    await call(owner, "PUT", { order: ["upcoming-risks"], hidden_ids: ["calendar-today"] });
    assert.deepEqual((await call(admin, "GET")).json.hidden_ids, ["project-summary", "equipment-today"]);
    const crew = await service.signIn("crew@velmora.test");
    assert.deepEqual((await call(crew, "GET")).json, { order: DEFAULT_ORDER, hidden_ids: [] });
  });

  it("seeds a customer whose members have no project yet", async () => {
    const token = await service.signIn(FIRST_RUN_OWNER_EMAIL);
    assert.deepEqual((await service.request("GET", "/field-notes/projects", { token })).json, []);
    const customerId = service.store.findUserByEmail(FIRST_RUN_OWNER_EMAIL).customer_id;
    assert.equal(JSON.parse(Buffer.from(token.split(".")[1], "base64url").toString("utf8")).customer_id, customerId);
  });
});
