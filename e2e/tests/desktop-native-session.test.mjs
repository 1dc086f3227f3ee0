// The native session in the real desktop shell under Xvfb: a password sign-in
// invoked from the page announces the session to the page, and a browser
// hand-off link given at start completes once the intent is authorised in the
// "browser" (the stand-in's browser-side endpoints, called here directly), also
// across a restart of the application.
import { it } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { eventually as eventuallyWithin } from "../support/eventually.mjs";
import { APP_DIR, handoffLog, post } from "../support/nativeHandoff.mjs";
import { API_BASE_URL, DEMO_OWNER, apiSignIn, resetService } from "../support/service.mjs";

const eventually = (read, accept, options) => eventuallyWithin(read, accept, { timeoutMs: 15_000, ...options });

/** Waits until the desktop application has registered its code challenge for the intent. */
const desktopRegistered = (intent, browserToken) =>
  eventually(
    () => post("/auth/native-handoff/browser-status", { intent_id: intent }, browserToken),
    (answer) => answer.json?.status === "native_registered",
    { message: "the desktop registration" },
  );

async function currentUserEmail(token) {
  const response = await fetch(`${API_BASE_URL}/auth/me`, { headers: { Authorization: `Bearer ${token}` } });
  return response.ok ? (await response.json()).email : `status ${response.status}`;
}

describeDesktop("the native session in the desktop shell", () => {
  // Each test launches its own shells, each in a data folder of its own.
  const desktop = useDesktopShell("native-session", { launch: false });
  let shell;

  it("sign_in_windows from the page: the session-changed event arrives and get_native_session answers the token", async () => {
    await resetService();
    ({ shell } = await desktop.launch(async () => ({ dataHome: await desktop.newHome("password") })));
    await shell.waitFor(`return typeof window.__VELMORA_IPC__?.invoke === "function";`, { message: "the bridge" });
    const outcome = await shell.run(
      `const [email, password] = args;
       window.__sessionEvents = [];
       await window.__VELMORA_IPC__.listen("velmora-native-session-changed", (payload) => window.__sessionEvents.push(payload));
       const refused = await window.__VELMORA_IPC__.invoke("sign_in_windows", { email, password: "wrong" }).then(() => null, (e) => e);
       const answer = await window.__VELMORA_IPC__.invoke("sign_in_windows", { email, password });
       return { refused, answer };`,
      DEMO_OWNER.email,
      DEMO_OWNER.password,
    );
    assert.deepEqual(outcome, { refused: "Invalid email or password.", answer: null });
    const events = await shell.waitFor(`return window.__sessionEvents?.length ? window.__sessionEvents : null;`, {
      message: "the session-changed event",
    });
    assert.deepEqual(events[0], { authenticated: true });
    const token = await shell.run(`return (await window.__VELMORA_IPC__.invoke("get_native_session", {})).accessToken;`);
    assert.equal(await currentUserEmail(token), DEMO_OWNER.email);
    // Signed in: a second attempt is refused without reaching the service.
    const again = await shell.run(
      `return window.__VELMORA_IPC__.invoke("sign_in_windows", { email: args[0], password: args[1] }).then(() => null, (e) => e);`,
      DEMO_OWNER.email,
      DEMO_OWNER.password,
    );
    assert.equal(again, "Another sign-in is already in progress.");
    await desktop.close();
  });

  it("a hand-off link given at start signs the page in once the browser authorises the intent", async () => {
    await resetService();
    const browserToken = await apiSignIn();
    let launched;
    ({ shell, options: launched } = await desktop.launch(async () => {
      const created = await post("/auth/native-handoff/intents", undefined, browserToken);
      assert.equal(created.status, 201);
      const intentId = created.json.intent_id;
      return {
        intent: intentId,
        dataHome: await desktop.newHome("handoff"),
        links: [`velmora-app://authenticate?intent=${intentId}`],
      };
    }));
    const { intent, dataHome: home } = launched;

    // The desktop application registers its code challenge; the browser then authorises.
    await desktopRegistered(intent, browserToken);
    const pendingFile = path.join(home, APP_DIR, "pending-native-handoff.json");
    const pending = JSON.parse(await readFile(pendingFile, "utf8"));
    assert.equal(pending.intent_id, intent);
    const authorized = await post("/auth/native-handoff/authorize", { intent_id: intent }, browserToken);
    assert.equal(authorized.json.status, "authorized");

    await shell.waitFor(`return location.pathname.startsWith("/app") && sessionStorage.getItem("project-velmora-token");`, {
      message: "the page signed in by the hand-off",
    });
    const tokens = await shell.run(
      `return { page: sessionStorage.getItem("project-velmora-token"),
                native: (await window.__VELMORA_IPC__.invoke("get_native_session", {})).accessToken };`,
    );
    assert.equal(tokens.page, tokens.native);
    assert.notEqual(tokens.native, browserToken, "the desktop got a session of its own");
    assert.equal(await currentUserEmail(tokens.native), DEMO_OWNER.email);
    assert.equal(existsSync(pendingFile), false, "the pending record is gone");

    const lines = await eventually(
      () => handoffLog(home),
      (list) => list.includes("frontend_session_hydration complete"),
      { message: "the page's acknowledgement in the log" },
    );
    assert.deepEqual(lines, [
      "custom_protocol received",
      "api_registration complete",
      "browser_authorization complete",
      "api_exchange complete",
      "session_persistence complete",
      "frontend_hydration_event emitted",
      "workspace_navigation awaiting_frontend_hydration",
      "frontend_session_hydration complete",
    ]);
    const logText = await readFile(path.join(home, APP_DIR, "logs", "native-handoff.log"), "utf8");
    for (const secret of [intent, pending.state, pending.verifier, tokens.native]) assert.ok(!logText.includes(secret));
    await desktop.close();
  });

  it("a hand-off left unfinished by closing the application resumes at the next start", async () => {
    await resetService();
    const browserToken = await apiSignIn();
    let launched;
    ({ shell, options: launched } = await desktop.launch(async () => {
      const intentId = (await post("/auth/native-handoff/intents", undefined, browserToken)).json.intent_id;
      return {
        intent: intentId,
        dataHome: await desktop.newHome("restart"),
        links: [`velmora-app://authenticate?intent=${intentId}`],
      };
    }));
    const { intent, dataHome: home } = launched;
    await desktopRegistered(intent, browserToken);
    await desktop.close();

    // The user finishes in the browser while the application is closed, then starts it again.
    assert.equal((await post("/auth/native-handoff/authorize", { intent_id: intent }, browserToken)).json.status, "authorized");
    ({ shell } = await desktop.launch(async () => ({ dataHome: home })));
    await shell.waitFor(`return location.pathname.startsWith("/app") && sessionStorage.getItem("project-velmora-token");`, {
      message: "the page signed in by the resumed hand-off",
    });
    const native = await shell.run(`return (await window.__VELMORA_IPC__.invoke("get_native_session", {})).accessToken;`);
    assert.equal(await currentUserEmail(native), DEMO_OWNER.email);
    const lines = await eventually(
      () => handoffLog(home),
      (list) => list.includes("frontend_session_hydration complete"),
      { message: "the page's acknowledgement in the log" },
    );
    assert.deepEqual(lines.slice(0, 3), ["custom_protocol received", "api_registration complete", "pending_intent restored"]);
    assert.equal(lines.filter((line) => line === "api_registration complete").length, 1, "no second registration");
    assert.equal(existsSync(path.join(home, APP_DIR, "pending-native-handoff.json")), false);
  });
});
