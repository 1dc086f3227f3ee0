import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { CHAT_NOTIFICATIONS } from "../src/routes/chat/notifications.mjs";
import { NOTIFICATIONS_PER_READER } from "../src/routes/chat/notificationRetention.mjs";
import { isAssigned } from "../src/store/seed/projectMembers.mjs";

const CREW = "crew@velmora.test"; // Casey Crew, tenant user 4, an employee
const ADMIN = "avery.admin@velmora.test"; // tenant user 2
const ELI = "eli.employee@velmora.test"; // tenant user 5

describe("stand-in: business chat", () => {
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn()));

  const call = (method, path, token = owner, body) => service.request(method, path, { token, body });
  const send = (token, query, body, requestKey = crypto.randomUUID(), recipientId = null) =>
    call("POST", `/chat/messages?${query}`, token, { body, request_key: requestKey, recipient_id: recipientId });

  it("pages the General channel 100 at a time, oldest first, before a message id", async () => {
    const latest = (await call("GET", "/chat/messages?business_id=2")).json;
    assert.equal(latest.length, 100);
    assert.ok(latest.every((message, index) => index === 0 || message.id > latest[index - 1].id));
    assert.match(latest.at(-1).body, /#10000\)$/);
    assert.deepEqual(Object.keys(latest[0]).sort(), ["body", "created_at", "id", "sender_name"]);

    const older = (await call("GET", `/chat/messages?business_id=2&before=${latest[0].id}`)).json;
    assert.equal(older.length, 100);
    assert.equal(older.at(-1).id < latest[0].id, true);
    assert.match(older.at(-1).body, /#9900\)$/);

    const first = (await call("GET", "/chat/messages?business_id=2&before=5")).json;
    assert.equal(first.length, 4, "the oldest page is short");
  });

  it("keeps direct conversations between their two people", async () => {
    const crew = await service.signIn(CREW);
    const withOwner = (await call("GET", "/chat/messages?business_id=2&peer_id=1", crew)).json;
    assert.deepEqual(
      withOwner.map((message) => message.body),
      ["Casey, can you pick up the flashing on your way in?", "Sure.\nWhich colour?\nThe bronze or the black?"],
    );
    const eli = await service.signIn(ELI);
    assert.deepEqual((await call("GET", "/chat/messages?business_id=2&peer_id=1", eli)).json, []);
    assert.equal((await call("GET", "/chat/messages?business_id=2&peer_id=4", crew)).status, 404, "not with oneself");
  });

  it("tells who may be messaged and who may start conversations", async () => {
    const crew = await service.signIn(CREW);
    const answer = (await call("GET", "/chat/people?business_id=2", crew)).json;
    assert.equal(answer.may_initiate, false);
    const byName = Object.fromEntries(answer.people.map((person) => [person.name, person]));
    const names = answer.people.map((person) => person.name);
    assert.deepEqual(
      names,
      [...names].sort((a, b) => a.localeCompare(b)),
      "by name",
    );
    assert.ok(!names.includes("Casey Crew") && !names.includes("Ira Inactive"), "neither oneself nor inactive members");
    assert.deepEqual(byName["Dana Demo"], {
      id: 1,
      name: "Dana Demo",
      can_message: true,
      has_conversation: true,
      may_initiate: true,
      can_manage_permission: false,
    });
    assert.equal(byName["Avery Admin"].can_message, false);
    assert.equal(byName["Eli Employee"].may_initiate, false);

    const ownerView = (await call("GET", "/chat/people?business_id=2")).json;
    assert.equal(ownerView.may_initiate, true);
    assert.ok(ownerView.people.every((person) => person.can_message && person.can_manage_permission));
    const adminView = (await call("GET", "/chat/people?business_id=2", await service.signIn(ADMIN))).json;
    const managed = new Set(adminView.people.filter((person) => person.can_manage_permission).map((person) => person.name));
    assert.deepEqual([managed.has("Dana Demo"), managed.has("Casey Crew"), managed.has("Frankie Foreman")], [false, true, true]);
  });

  it("refuses sends and reads a member may not make", async () => {
    const crew = await service.signIn(CREW);
    /** @type {[name: string, run: () => Promise<{ status: number }>, status: number][]} */
    const cases = [
      ["an employee starting a conversation", () => send(crew, "business_id=2&peer_id=2", "hi", undefined, 2), 403],
      ["a recipient unlike the conversation", () => send(crew, "business_id=2&peer_id=1", "hi", undefined, null), 400],
      ["a blank message", () => send(crew, "business_id=2", "   "), 422],
      ["a message over 4000 characters", () => send(crew, "business_id=2", "x".repeat(4001)), 422],
      ["another customer's business", () => send(crew, "business_id=5", "hi"), 404],
      ["another customer's people", () => call("GET", "/chat/people?business_id=5", crew), 404],
      ["an inactive peer", () => call("GET", "/chat/messages?business_id=2&peer_id=6", crew), 404],
      ["no token", () => call("GET", "/chat/people?business_id=2", null), 401],
    ];
    for (const [name, run, status] of cases) assert.equal((await run()).status, status, name);
  });

  it("stores a send once per request key, with its text untrimmed", async () => {
    const crew = await service.signIn(CREW);
    const key = crypto.randomUUID();
    assert.equal((await send(crew, "business_id=2&peer_id=1", "  on my way\n", key, 1)).status, 204);
    assert.equal((await send(crew, "business_id=2&peer_id=1", "  on my way\n", key, 1)).status, 204);
    const thread = (await call("GET", "/chat/messages?business_id=2&peer_id=1", crew)).json;
    assert.deepEqual(
      thread.slice(2).map((message) => [message.body, message.sender_name]),
      [["  on my way\n", "Casey Crew"]],
    );
    await send(crew, "business_id=2&peer_id=1", "again", crypto.randomUUID(), 1);
    assert.equal((await call("GET", "/chat/messages?business_id=2&peer_id=1", crew)).json.length, 4);
  });

  it("lets the owner and administrators switch who may start conversations", async () => {
    const admin = await service.signIn(ADMIN);
    const crew = await service.signIn(CREW);
    const put = (token, id, value) => call("PUT", `/chat/permissions/${id}?business_id=2`, token, { may_initiate: value });
    assert.equal((await put(crew, 5, true)).status, 403, "an employee");
    assert.equal((await put(admin, 1, false)).status, 403, "an administrator over the owner");
    assert.equal((await put(admin, 4, true)).status, 204);
    const answer = (await call("GET", "/chat/people?business_id=2", crew)).json;
    assert.equal(answer.may_initiate, true);
    assert.equal(answer.people.find((person) => person.id === 2).can_message, true);
    assert.equal((await send(crew, "business_id=2&peer_id=5", "hello Eli", undefined, 5)).status, 204);
  });

  it("keeps an earlier project conversation readable and writable, once per request key", async () => {
    const admin = await service.signIn(ADMIN);
    const projectId = service.store.table("project-chat-messages").all()[0].project_id;
    const path = `/field-forms/projects/${projectId}/messages`;
    assert.deepEqual(
      (await call("GET", path, admin)).json.map((message) => message.body),
      ["Permit is approved; framing starts next week."],
    );
    const key = crypto.randomUUID();
    for (let attempt = 0; attempt < 2; attempt += 1)
      assert.equal((await call("POST", path, admin, { body: " noted ", request_key: key })).status, 204);
    assert.deepEqual(
      (await call("GET", path, admin)).json.map((message) => message.body),
      ["Permit is approved; framing starts next week.", " noted "],
    );
    // Those who may not see the project neither read nor write its conversation.
    const crew = await service.signIn(CREW);
    assert.ok(!isAssigned(service.store, projectId, service.store.findUserByEmail(CREW).id));
    for (const [token, why] of [
      [crew, "a member not on the project"],
      [await service.signIn("owner@harborline.test"), "another customer's project"],
    ]) {
      assert.equal((await call("GET", path, token)).status, 404, why);
      assert.equal((await call("POST", path, token, { body: "hi", request_key: crypto.randomUUID() })).status, 404, why);
    }
    assert.equal((await call("GET", path, admin)).json.length, 2);
  });

  describe("notifications", () => {
    const sendTo = (token, query, body, recipientId = null) => send(token, query, body, undefined, recipientId);
    const feed = (token, after) =>
      call("GET", `/chat/notifications?${new URLSearchParams({ business_id: "2", ...(after ? { after } : {}) })}`, token);

    it("pages each reader's new messages by an opaque cursor, starting with the recent ones only", async () => {
      const crew = await service.signIn(CREW);
      const eli = await service.signIn(ELI);
      const first = (await feed(crew)).json;
      assert.deepEqual(first.items, [], "the seeded history is not news");
      assert.match(first.cursor, /[+/=]/, "a cursor a client has to encode");

      await sendTo(owner, "business_id=2", "General news");
      await sendTo(owner, "business_id=2&peer_id=4", "for Casey", 4);
      await sendTo(crew, "business_id=2", "my own message");
      const next = (await feed(crew, first.cursor)).json;
      assert.equal(next.items.length, 2, "General and the direct message, not one's own");
      assert.ok(next.items[0].id < next.items[1].id);
      for (const item of next.items)
        assert.match(item.url, /^\/app\/chat\?notificationId=[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/);
      assert.deepEqual((await feed(crew, next.cursor)).json.items, []);
      assert.equal((await feed(eli)).json.items.length, 2, "Eli: General, and Casey's General, within the recent window");
      assert.equal((await feed(crew, "not a cursor")).status, 400);
      // Clients poll every business of their list: the personal workspace has an empty feed, one not
      // given to the member (Canyon, 3) is not there for them.
      const feedOf = async (businessId) => call("GET", `/chat/notifications?business_id=${businessId}`, crew);
      const personal = service.store
        .table("businesses")
        .where((business) => business.customer_id === 1 && business.is_personal)[0].id;
      assert.deepEqual([(await feedOf(personal)).status, (await feedOf(personal)).json.items], [200, []]);
      assert.equal((await feedOf(3)).status, 404);

      const opens = await Promise.all(
        next.items.map((item) => call("GET", `/chat/notifications/open/${item.url.split("=")[1]}`, crew)),
      );
      assert.deepEqual(
        opens.map((answer) => answer.json),
        [
          { business_id: 2, peer_id: null },
          { business_id: 2, peer_id: 1 },
        ],
      );
      assert.equal(
        (await call("GET", `/chat/notifications/open/${next.items[0].url.split("=")[1]}`, eli)).status,
        404,
        "another account's",
      );
    });

    it("keeps each reader's newest 500 notifications: older ones leave the feed and no longer open", async () => {
      const crew = await service.signIn(CREW);
      const start = (await feed(crew)).json.cursor;
      for (let number = 1; number <= 5; number += 1) await sendTo(owner, "business_id=2", `early ${number}`);
      const early = (await feed(crew, start)).json;
      assert.equal(early.items.length, 5);
      for (let number = 1; number <= NOTIFICATIONS_PER_READER; number += 1)
        await sendTo(owner, "business_id=2", `later ${number}`);

      const later = (await feed(crew, early.cursor)).json;
      assert.equal(later.items.length, NOTIFICATIONS_PER_READER, "the newest are all there");
      assert.equal((await feed(crew, start)).json.items.length, NOTIFICATIONS_PER_READER, "the early five are gone");
      const open = (item) => call("GET", `/chat/notifications/open/${item.url.split("=")[1]}`, crew);
      assert.equal((await open(early.items[0])).status, 404);
      assert.deepEqual((await open(later.items.at(-1))).json, { business_id: 2, peer_id: null });

      const perReader = new Map();
      for (const row of service.store.table(CHAT_NOTIFICATIONS).all())
        perReader.set(row.user_id, (perReader.get(row.user_id) ?? 0) + 1);
      assert.ok(perReader.size > 10, "every other member of the business reads General");
      assert.ok([...perReader.values()].every((count) => count === NOTIFICATIONS_PER_READER));
    });

    it("registers a push device per business where the user works, and forgets it by its installation id", async () => {
      const crew = await service.signIn(CREW);
      const key = (await call("GET", "/chat/notifications/config", crew)).json.public_key;
      // An uncompressed P-256 point: 65 bytes starting with 4.
      assert.equal(Buffer.from(key, "base64url").length, 65);
      assert.equal(Buffer.from(key, "base64url")[0], 4);

      const installation = crypto.randomUUID();
      const device = { installation_id: installation, platform: "web", address: '{"endpoint":"https://push.example/abc"}' };
      const register = (businessId, body = device, token = crew) =>
        call("PUT", `/chat/notifications/device?business_id=${businessId}`, token, body);
      assert.equal((await register(2)).status, 204);
      assert.equal((await register(3)).status, 404, "Casey works in Denver only: Canyon is not there for them");
      assert.equal((await register(5)).status, 404, "another customer's business");
      for (const [field, value] of [
        ["installation_id", "not-a-uuid"],
        ["platform", "fax"],
        ["address", "  "],
      ]) {
        const refused = await register(2, { ...device, [field]: value });
        assert.equal(refused.status, 422, field);
        assert.deepEqual(
          refused.json.detail.map((entry) => entry.loc),
          [["body", field]],
        );
      }
      assert.equal((await register(3, device, owner)).status, 204);
      const stored = service.store.collection("chat-devices");
      assert.equal(stored.size, 2, "one device per account and installation");

      assert.equal((await call("DELETE", `/chat/notifications/device/${installation}`, crew)).status, 204);
      assert.equal(stored.size, 1, "the owner's registration of the same installation stays");
      assert.equal((await call("DELETE", `/chat/notifications/device/${crypto.randomUUID()}`)).status, 204);
      assert.equal((await call("DELETE", "/chat/notifications/device/not-a-uuid")).status, 404);
    });
  });
});
