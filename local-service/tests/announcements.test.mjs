// The announcements inbox: pages of current and dismissed announcements, receipts,
// the unread count and the optional-announcement preference.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { ANNOUNCEMENT_RECEIPTS } from "../src/store/seed/announcements.mjs";

const OWNER = "demo@velmora.test";
const CREW = "crew@velmora.test";
const HARBOR_OWNER = "owner@harborline.test";

describe("stand-in: announcements inbox", () => {
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn(OWNER)));

  const call = (token, method, path, body) => service.request(method, path, { token, body });
  const unread = async (token) => (await call(token, "GET", "/announcements/unread")).json.count;
  const receiptOf = (email, announcementId) => {
    const user = service.store.findUserByEmail(email);
    return service.store
      .table(ANNOUNCEMENT_RECEIPTS)
      .where((entry) => entry.auth_user_id === user.id && entry.announcement_id === announcementId)[0];
  };

  it("pages the current announcements by 100, newest first, and keeps dismissed ones in the history", async () => {
    const first = (await call(owner, "GET", "/announcements?history=false")).json;
    const second = (await call(owner, "GET", "/announcements?history=false&offset=100")).json;
    const third = (await call(owner, "GET", "/announcements?offset=200")).json;
    assert.equal(first.length, 100);
    assert.ok(second.length > 0 && second.length < 100);
    assert.deepEqual(third, []);
    const all = [...first, ...second];
    assert.equal(new Set(all.map((entry) => entry.id)).size, all.length);
    assert.ok(all.every((entry, index) => index === 0 || all[index - 1].created_at >= entry.created_at));
    assert.ok(all.every((entry) => entry.dismissed_at === null));
    assert.deepEqual(new Set(all.map((entry) => entry.category)), new Set(["optional", "account", "billing", "security"]));
    assert.deepEqual(Object.keys(first[0]).sort(), ["body", "category", "created_at", "dismissed_at", "id", "read_at", "title"]);
    assert.ok(all.some((entry) => entry.read_at !== null) && all.some((entry) => entry.read_at === null));
    assert.ok(all.some((entry) => entry.body.includes("/app/settings#leave-a-review")));

    const history = (await call(owner, "GET", "/announcements?history=true")).json;
    assert.ok(history.length >= 2);
    assert.ok(history.every((entry) => entry.dismissed_at !== null));
  });

  it("rejects paging and receipts it cannot read", async () => {
    for (const path of ["/announcements?offset=-1", "/announcements?history=maybe", "/announcements?offset=ten"]) {
      assert.equal((await call(owner, "GET", path)).status, 422, path);
    }
    const [entry] = (await call(owner, "GET", "/announcements")).json;
    assert.equal((await call(owner, "PATCH", `/announcements/${entry.id}/receipt`, { action: "archive" })).status, 422);
    assert.equal((await call(owner, "PATCH", `/announcements/${entry.id}/receipt`, {})).status, 422);
    assert.equal((await call(owner, "PATCH", "/announcements/999999/receipt", { action: "read" })).status, 404);
    assert.equal((await call(null, "GET", "/announcements")).status, 401);
  });

  it("marks an announcement read or dismissed for one user only, and the unread count follows", async () => {
    const crew = await service.signIn(CREW);
    const before = await unread(owner);
    const entry = (await call(owner, "GET", "/announcements")).json.find((item) => item.read_at === null);

    const read = await call(owner, "PATCH", `/announcements/${entry.id}/receipt`, { action: "read" });
    assert.equal(read.status, 200);
    assert.ok(read.json.read_at);
    assert.equal(await unread(owner), before - 1);
    assert.equal(await unread(crew), before);

    // Reading again keeps the first instant.
    service.store.clock.set(Date.parse(read.json.read_at) + 60_000);
    assert.equal(
      (await call(owner, "PATCH", `/announcements/${entry.id}/receipt`, { action: "read" })).json.read_at,
      read.json.read_at,
    );

    const dismissed = await call(owner, "PATCH", `/announcements/${entry.id}/receipt`, { action: "dismiss" });
    assert.ok(dismissed.json.dismissed_at && dismissed.json.read_at);
    assert.ok(!(await call(owner, "GET", "/announcements")).json.some((item) => item.id === entry.id));
    assert.ok((await call(owner, "GET", "/announcements?history=true")).json.some((item) => item.id === entry.id));

    // Dismissing an unread one also takes it off the count.
    const other = (await call(owner, "GET", "/announcements")).json.find((item) => item.read_at === null);
    await call(owner, "PATCH", `/announcements/${other.id}/receipt`, { action: "dismiss" });
    assert.equal(await unread(owner), before - 2);
  });

  it("records delivery once the user's inbox fetched an announcement", async () => {
    const id = (await call(owner, "GET", "/announcements")).json[0].id;
    assert.ok(receiptOf(OWNER, id).delivered_at);
    assert.equal(receiptOf(CREW, id).delivered_at, null);
  });

  it("keeps each customer's own announcements to its users", async () => {
    const harbor = await service.signIn(HARBOR_OWNER);
    const demoTitles = (await call(owner, "GET", "/announcements")).json.map((entry) => entry.id);
    const harborIds = new Set((await call(harbor, "GET", "/announcements")).json.map((entry) => entry.id));
    const demoOnly = demoTitles.filter((id) => !harborIds.has(id));
    assert.ok(demoOnly.length > 0);
    assert.equal((await call(harbor, "PATCH", `/announcements/${demoOnly[0]}/receipt`, { action: "read" })).status, 404);
  });

  it("stops optional announcements for a user who turned them off, while essential ones still arrive", async () => {
    const crew = await service.signIn(CREW);
    assert.deepEqual((await call(owner, "GET", "/announcements/preferences")).json, { optional_announcements: true });
    assert.equal((await call(owner, "PATCH", "/announcements/preferences", { optional_announcements: "no" })).status, 422);
    assert.deepEqual((await call(owner, "PATCH", "/announcements/preferences", { optional_announcements: false })).json, {
      optional_announcements: false,
    });
    assert.deepEqual((await call(owner, "GET", "/announcements/preferences")).json, { optional_announcements: false });
    const ownerBefore = await unread(owner);
    const crewBefore = await unread(crew);

    for (const category of ["optional", "security"]) {
      const sent = await service.testRoute("POST", "/announcements/send", {
        title: `New ${category}`,
        body: "Hello",
        category,
        target: "customers",
        customer_ids: [1],
      });
      assert.equal(sent.status, 200);
    }
    const titles = (await call(owner, "GET", "/announcements")).json.map((entry) => entry.title);
    assert.ok(titles.includes("New security") && !titles.includes("New optional"));
    assert.equal(await unread(owner), ownerBefore + 1);
    assert.equal(await unread(crew), crewBefore + 2);
  });
});
