// Legal acceptance, logout, analytics events and the sign-in test controls of the stand-in.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

const CURRENT = { terms_version: "2026-09-25", privacy_version: "2026-09-11", eula_version: "2026-07-30" };
const ACCEPT_ALL = { terms_accepted: true, privacy_accepted: true, eula_accepted: true };

describe("session routes", () => {
  const service = useService();

  async function createAccount(fields) {
    const account = { email: `user-${Math.random().toString(36).slice(2)}@velmora.test`, password: "pw-123456", ...fields };
    const { status } = await service.testRoute("POST", "/accounts", account);
    assert.equal(status, 201);
    return { ...account, token: await service.signIn(account.email, account.password) };
  }

  it("records the acceptance of the current versions and clears the demand", async () => {
    const account = await createAccount({ legal_acceptance_required: true });
    const before = await service.request("GET", "/auth/me", { token: account.token });
    assert.equal(before.json.legal_acceptance_required, true);
    const accepted = await service.request("POST", "/auth/legal-acceptance", {
      token: account.token,
      body: { ...ACCEPT_ALL, ...CURRENT },
    });
    assert.equal(accepted.status, 200);
    assert.equal(accepted.json.legal_acceptance_required, false);
    assert.equal(accepted.json.password_hash, undefined);
    const afterwards = await service.request("GET", "/auth/me", { token: account.token });
    assert.equal(afterwards.json.legal_acceptance_required, false);
  });

  it("answers 428 with the required versions to an acceptance of superseded versions", async () => {
    const account = await createAccount({ legal_acceptance_required: true });
    const answer = await service.request("POST", "/auth/legal-acceptance", {
      token: account.token,
      body: { ...ACCEPT_ALL, ...CURRENT, terms_version: "2025-01-01" },
    });
    assert.equal(answer.status, 428);
    assert.deepEqual(answer.json.detail, {
      code: "legal_acceptance_required",
      required_versions: { terms: "2026-09-25", privacy: "2026-09-11", eula: "2026-07-30" },
    });
  });

  it("refuses an acceptance without every agreement, and one without a token", async () => {
    const account = await createAccount({});
    const partial = await service.request("POST", "/auth/legal-acceptance", {
      token: account.token,
      body: { ...CURRENT, terms_accepted: true },
    });
    assert.equal(partial.status, 422);
    const anonymous = await service.request("POST", "/auth/legal-acceptance", { body: { ...ACCEPT_ALL, ...CURRENT } });
    assert.equal(anonymous.status, 401);
  });

  it("revokes the token at logout, and every token of a user on request", async () => {
    const token = await service.signIn();
    const other = await service.signIn();
    assert.equal((await service.request("POST", "/auth/logout", { token })).status, 204);
    assert.equal((await service.request("GET", "/auth/me", { token })).status, 401);
    assert.equal((await service.request("GET", "/auth/me", { token: other })).status, 200);
    await service.testRoute("POST", "/accounts/revoke-tokens", { email: "demo@velmora.test" });
    assert.equal((await service.request("GET", "/auth/me", { token: other })).status, 401);
  });

  it("creates accounts in the states the sign-in tests need", async () => {
    const account = await createAccount({ must_change_password: true, role: "member" });
    const me = await service.request("GET", "/auth/me", { token: account.token });
    assert.equal(me.json.must_change_password, true);
    assert.equal(me.json.email_verified, true);
    assert.equal(me.json.role, "member");
    const again = await service.testRoute("POST", "/accounts", { email: account.email, password: "x" });
    assert.equal(again.status, 409);

    const unverified = { email: "unverified@velmora.test", password: "pw-123456", email_verified: false };
    assert.equal((await service.testRoute("POST", "/accounts", unverified)).status, 201);
    const refused = await service.request("POST", "/auth/login", {
      body: { email: unverified.email, password: unverified.password },
    });
    assert.deepEqual([refused.status, refused.json.detail], [403, "Please verify your email before signing in."]);
  });

  describe("analytics events", () => {
    const event = (id) => ({ event_type: "first_application_launch", event_id: id, session_id: "s-12345678", properties: {} });

    it("accepts JSON and text/plain beacon bodies, counts a repeated event id once and reads them back", async () => {
      const json = await service.request("POST", "/analytics/events", { body: event("e-1") });
      assert.equal(json.status, 202);
      assert.deepEqual(json.json, { accepted: true, duplicate: false });
      const beacon = await service.request("POST", "/analytics/events", {
        body: JSON.stringify(event("e-1")),
        headers: { "Content-Type": "text/plain;charset=UTF-8" },
      });
      assert.equal(beacon.status, 202);
      assert.equal(beacon.json.duplicate, true);

      const received = await service.testRoute("GET", "/analytics/events");
      assert.deepEqual(
        received.json.map((entry) => [entry.event.event_id, entry.duplicate, entry.content_type]),
        [
          ["e-1", false, "application/json"],
          ["e-1", true, "text/plain;charset=UTF-8"],
        ],
      );
    });

    it("needs no token and ignores one that is sent", async () => {
      const answer = await service.request("POST", "/analytics/events", { token: "not-a-token", body: event("e-2") });
      assert.equal(answer.status, 202);
    });

    it("refuses bodies without an event type and id, and forgets events on reset", async () => {
      const answer = await service.request("POST", "/analytics/events", { body: { event_type: "x" } });
      assert.equal(answer.status, 422);
      assert.deepEqual(
        answer.json.detail.map((error) => error.loc),
        [["body", "event_id"]],
      );
      const notJson = await service.request("POST", "/analytics/events", {
        body: "not json",
        headers: { "Content-Type": "text/plain" },
      });
      assert.equal(notJson.status, 422);
      await service.request("POST", "/analytics/events", { body: event("e-3") });
      await service.request("POST", "/__control/reset");
      assert.deepEqual((await service.testRoute("GET", "/analytics/events")).json, []);
    });
  });
});

describe("session routes without test controls", () => {
  const service = useService({ controls: false });

  it("offers no test routes", async () => {
    assert.equal((await service.testRoute("GET", "/analytics/events")).status, 404);
    assert.equal((await service.testRoute("POST", "/accounts", { email: "a@b.c", password: "x" })).status, 404);
  });
});
