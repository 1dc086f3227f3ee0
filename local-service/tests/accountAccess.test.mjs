// Registration, verification, link requests, password reset, refresh and password change of the stand-in.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { registration, useService } from "./support.mjs";
import { COMPROMISED_PASSWORD } from "../src/routes/auth/passwordRules.mjs";
import { INVALID_LINK } from "../src/routes/auth/accountMail.mjs";

describe("account access routes", () => {
  const service = useService();

  const mail = async (to) => (await service.testRoute("GET", `/mail?to=${encodeURIComponent(to)}`)).json;
  const lastToken = async (to) => (await mail(to)).at(-1).token;

  it("registers an unverified account, verifies it once with a session for /app, and signs it in", async () => {
    const created = await service.request("POST", "/auth/register", { body: registration() });
    assert.equal(created.status, 201);
    const unverified = await service.request("POST", "/auth/login", {
      body: { email: "ada@example.com", password: "sturdy-beams-42" },
    });
    assert.deepEqual([unverified.status, unverified.json.detail], [403, "Please verify your email before signing in."]);
    const [message] = await mail("ADA@example.com");
    assert.equal(message.kind, "verify-email");
    assert.match(message.link, /^\/verify-email\?token=/);

    const verified = await service.request("POST", "/auth/verify-email", {
      body: { token: message.token, native_handoff: false },
    });
    assert.equal(verified.status, 200);
    assert.equal(verified.json.redirect_to, "/app");
    const me = await service.request("GET", "/auth/me", { token: verified.json.access_token });
    assert.equal(me.json.email, "ada@example.com");
    assert.equal(me.json.email_verified, true);

    const again = await service.request("POST", "/auth/verify-email", { body: { token: message.token } });
    assert.deepEqual([again.status, again.json.detail], [400, INVALID_LINK]);
    assert.ok(await service.signIn("ada@example.com", "sturdy-beams-42"));
  });

  it("hands no session to the page when the desktop application verifies", async () => {
    await service.request("POST", "/auth/register", { body: registration({ native_verification_flow: "flow-1" }) });
    const answer = await service.request("POST", "/auth/verify-email", {
      body: { token: await lastToken("ada@example.com"), native_handoff: true },
    });
    assert.equal(answer.status, 200);
    assert.equal(answer.json.access_token, undefined);
  });

  it("refuses a verification without a token, with and without the account-link header", async () => {
    const plain = await service.request("POST", "/auth/verify-email", { body: { token: "" } });
    assert.equal(plain.status, 422);
    const linked = await service.request("POST", "/auth/verify-email", {
      body: { token: "" },
      headers: { "X-Velmora-Account-Link": "1" },
    });
    assert.deepEqual([linked.status, linked.json.detail], [400, INVALID_LINK]);
  });

  it("reports each faulty registration field, and a compromised password on its own", async () => {
    /** @type {[fields: object, field: string][]} */
    const cases = [
      [{ email: "not-an-address" }, "email"],
      [{ full_name: "  " }, "full_name"],
      [{ phone_number: "12345" }, "phone_number"],
      [{ eula_accepted: false }, "eula_accepted"],
      [{ terms_version: "2020-01-01" }, "terms_version"],
    ];
    for (const [fields, field] of cases) {
      const answer = await service.request("POST", "/auth/register", { body: registration(fields) });
      assert.equal(answer.status, 422, field);
      assert.deepEqual(
        answer.json.detail.map((error) => error.loc[1]),
        [field],
      );
    }
    const weak = await service.request("POST", "/auth/register", { body: registration({ password: "Password123" }) });
    assert.deepEqual([weak.status, weak.json.detail], [400, COMPROMISED_PASSWORD]);
    const short = await service.request("POST", "/auth/register", { body: registration({ password: "abc12" }) });
    assert.equal(short.status, 400);
    assert.deepEqual(await mail("ada@example.com"), []);
  });

  it("answers a registration of a known address like any other, without a second account", async () => {
    const answer = await service.request("POST", "/auth/register", { body: registration({ email: "demo@velmora.test" }) });
    assert.equal(answer.status, 201);
    assert.deepEqual(await mail("demo@velmora.test"), []);
    assert.ok(await service.signIn());
  });

  it("answers every link request alike, and mails only an eligible account", async () => {
    for (const mode of ["forgot-password", "recover-account", "verification-email"]) {
      const unknown = await service.request("POST", `/auth/${mode}`, { body: { email: "nobody@example.com" } });
      const known = await service.request("POST", `/auth/${mode}`, { body: { email: "demo@velmora.test" } });
      assert.equal(unknown.status, 200);
      assert.equal(known.json.message, unknown.json.message);
    }
    // The demo owner is verified: a reset and a recovery link, no verification link.
    assert.deepEqual(
      (await mail("demo@velmora.test")).map((entry) => entry.kind),
      ["reset-password", "recover-account"],
    );
    const invalid = await service.request("POST", "/auth/forgot-password", { body: { email: "nope" } });
    assert.equal(invalid.status, 422);
  });

  it("resets a password from a link once, ending the sessions of the old password", async () => {
    const oldSession = await service.signIn();
    await service.request("POST", "/auth/forgot-password", { body: { email: "demo@velmora.test" } });
    const token = await lastToken("demo@velmora.test");
    const refusals = [
      [{ token, password: "fresh-rafters-7", confirm_password: "other-rafters-7" }, "Passwords do not match."],
      [{ token, password: "12345678", confirm_password: "12345678" }, "Password must include at least one letter."],
      [{ token, password: "password123", confirm_password: "password123" }, COMPROMISED_PASSWORD],
      [{ token: "", password: "fresh-rafters-7", confirm_password: "fresh-rafters-7" }, INVALID_LINK],
    ];
    for (const [body, detail] of refusals) {
      const answer = await service.request("POST", "/auth/reset-password", { body });
      assert.deepEqual([answer.status, answer.json.detail], [400, detail]);
    }
    const done = await service.request("POST", "/auth/reset-password", {
      body: { token, password: "fresh-rafters-7", confirm_password: "fresh-rafters-7" },
    });
    assert.equal(done.status, 200);
    assert.equal((await service.request("GET", "/auth/me", { token: oldSession })).status, 401);
    assert.ok(await service.signIn("demo@velmora.test", "fresh-rafters-7"));
    const reused = await service.request("POST", "/auth/reset-password", {
      body: { token, password: "fresh-rafters-8", confirm_password: "fresh-rafters-8" },
    });
    assert.equal(reused.status, 400);
  });

  it("refreshes only a valid session; the new token works and the one it replaced ends", async () => {
    assert.equal((await service.request("POST", "/auth/refresh")).status, 401);
    const token = await service.signIn();
    const otherSession = await service.signIn();
    const refreshed = await service.request("POST", "/auth/refresh", { token });
    assert.equal(refreshed.status, 200);
    assert.notEqual(refreshed.json.access_token, token);
    assert.equal((await service.request("GET", "/auth/me", { token: refreshed.json.access_token })).status, 200);
    assert.equal((await service.request("GET", "/auth/me", { token })).status, 401);
    assert.equal(
      (await service.request("POST", "/auth/refresh", { token })).status,
      401,
      "a replaced token cannot be refreshed again",
    );
    assert.equal((await service.request("GET", "/auth/me", { token: otherSession })).status, 200, "other sessions stay");
  });

  it("changes a temporary password, clearing the demand and every session", async () => {
    await service.testRoute("POST", "/accounts", {
      email: "temp@example.com",
      password: "temporary-1",
      must_change_password: true,
    });
    const token = await service.signIn("temp@example.com", "temporary-1");
    const change = (body) => service.request("POST", "/auth/change-password", { token, body });
    const refusals = [
      [
        { current_password: "wrong-one-1", new_password: "fresh-rafters-7", confirm_new_password: "fresh-rafters-7" },
        "Current password is incorrect.",
      ],
      [
        { current_password: "temporary-1", new_password: "fresh-rafters-7", confirm_new_password: "fresh-rafters-8" },
        "New passwords do not match.",
      ],
      [{ current_password: "temporary-1", new_password: "password1", confirm_new_password: "password1" }, COMPROMISED_PASSWORD],
    ];
    for (const [body, detail] of refusals) {
      const answer = await change(body);
      assert.deepEqual([answer.status, answer.json.detail], [400, detail]);
    }
    const done = await change({
      current_password: "temporary-1",
      new_password: "fresh-rafters-7",
      confirm_new_password: "fresh-rafters-7",
    });
    assert.equal(done.status, 204);
    assert.equal((await service.request("GET", "/auth/me", { token })).status, 401);
    const fresh = await service.signIn("temp@example.com", "fresh-rafters-7");
    assert.equal((await service.request("GET", "/auth/me", { token: fresh })).json.must_change_password, false);
  });
});
