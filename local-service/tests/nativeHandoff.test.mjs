import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { useService } from "./support.mjs";

const challengeOf = (verifier) => createHash("sha256").update(verifier).digest("base64url");
const VERIFIER = "b".repeat(64);
const STATE = "a".repeat(64);

describe("stand-in: browser hand-off", () => {
  const service = useService();

  async function createIntent(token) {
    const answer = await service.request("POST", "/auth/native-handoff/intents", { token });
    assert.equal(answer.status, 201);
    return answer.json.intent_id;
  }
  const native = (step, body) => service.request("POST", `/auth/native-handoff/${step}`, { body });

  it("walks intent → register → authorize → exchange and issues a working token", async () => {
    const browser = await service.signIn();
    const intent = await createIntent(browser);
    assert.match(intent, /^[A-Za-z0-9_-]{43}$/);
    assert.equal((await native("status", { intent_id: intent, state: STATE })).status, 403, "unregistered state");

    const registered = await native("register", { code_challenge: challengeOf(VERIFIER), intent_id: intent, state: STATE });
    assert.deepEqual(registered.json, { status: "native_registered" });
    // Registering again with the same secrets is harmless; other secrets are refused.
    assert.equal(
      (await native("register", { code_challenge: challengeOf(VERIFIER), intent_id: intent, state: STATE })).status,
      200,
    );
    assert.equal((await native("register", { code_challenge: challengeOf("x"), intent_id: intent, state: STATE })).status, 409);

    assert.equal((await native("exchange", { code_verifier: VERIFIER, intent_id: intent, state: STATE })).status, 409);
    const authorized = await service.request("POST", "/auth/native-handoff/authorize", {
      token: browser,
      body: { intent_id: intent },
    });
    assert.equal(authorized.json.status, "authorized");
    assert.equal((await native("status", { intent_id: intent, state: STATE })).json.status, "authorized");

    assert.equal((await native("exchange", { code_verifier: "c".repeat(64), intent_id: intent, state: STATE })).status, 400);
    const exchanged = await native("exchange", { code_verifier: VERIFIER, intent_id: intent, state: STATE });
    assert.equal(exchanged.status, 200);
    const me = await service.request("GET", "/auth/me", { token: exchanged.json.access_token });
    assert.equal(me.json.email, "demo@velmora.test");
    const seen = await service.request("POST", "/auth/native-handoff/browser-status", {
      token: browser,
      body: { intent_id: intent },
    });
    assert.equal(seen.json.status, "exchanged");
    assert.equal(
      (await native("exchange", { code_verifier: VERIFIER, intent_id: intent, state: STATE })).status,
      409,
      "one exchange only",
    );
  });

  it("keeps intents to their owner and to signed-in browsers", async () => {
    assert.equal((await service.request("POST", "/auth/native-handoff/intents")).status, 401);
    const intent = await createIntent(await service.signIn());
    const stranger = service.store.createUser({ email: "other@velmora.test", password: "other-pass" });
    const otherToken = service.store.issueToken(stranger);
    const answer = await service.request("POST", "/auth/native-handoff/authorize", {
      token: otherToken,
      body: { intent_id: intent },
    });
    assert.equal(answer.status, 404);
  });

  it("answers unknown and expired intents the way the desktop application expects", async () => {
    assert.equal((await native("status", { intent_id: "x".repeat(43), state: STATE })).status, 404);
    assert.equal((await native("register", { code_challenge: "short", intent_id: "x".repeat(43), state: STATE })).status, 400);
    const intent = await createIntent(await service.signIn());
    await native("register", { code_challenge: challengeOf(VERIFIER), intent_id: intent, state: STATE });
    service.store.collection("nativeHandoffIntents").get(intent).expiresAt = Date.now() - 1;
    assert.equal((await native("status", { intent_id: intent, state: STATE })).json.status, "expired");
    assert.equal((await native("exchange", { code_verifier: VERIFIER, intent_id: intent, state: STATE })).status, 410);
  });
});
