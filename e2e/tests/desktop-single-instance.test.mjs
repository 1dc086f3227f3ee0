// The real desktop shell: a failed browser hand-off never locks the password
// sign-in out (in the same run nor after a restart), and a link opened while
// the client runs reaches the running client, which ignores it once signed in.
import { it } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { desktopExecutable } from "../support/desktopShell.mjs";
import { eventually as eventuallyWithin } from "../support/eventually.mjs";
import { APP_DIR, handoffLog, post } from "../support/nativeHandoff.mjs";
import { DEMO_OWNER, apiSignIn, resetService } from "../support/service.mjs";

const eventually = (read, accept, options) => eventuallyWithin(read, accept, { timeoutMs: 15_000, ...options });

/** An intent another application already registered: the desktop's registration gets 409. */
async function intentTakenByAnotherApplication() {
  const browserToken = await apiSignIn();
  const intent = (await post("/auth/native-handoff/intents", undefined, browserToken)).json.intent_id;
  const taken = await post("/auth/native-handoff/register", {
    code_challenge: "A".repeat(43),
    intent_id: intent,
    state: "b".repeat(64),
  });
  assert.equal(taken.status, 200);
  return intent;
}

const signIn = (shell) =>
  shell.run(
    `return window.__VELMORA_IPC__.invoke("sign_in_windows", { email: args[0], password: args[1] }).then(() => "signed in", (e) => e);`,
    DEMO_OWNER.email,
    DEMO_OWNER.password,
  );

/** Starts the executable a second time beside the running one, as the system does for a link. */
function startAgain(shell, dataHome, args) {
  return new Promise((resolve) => {
    /** @type {NodeJS.ProcessEnv} */
    const env = { ...process.env, DISPLAY: shell.display, XDG_DATA_HOME: dataHome, GDK_BACKEND: "x11", NO_AT_BRIDGE: "1" };
    delete env.WAYLAND_DISPLAY;
    const child = spawn(desktopExecutable(), args, { env, stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    child.stderr.on("data", (chunk) => (stderr += chunk));
    const timer = setTimeout(() => child.kill("SIGKILL"), 20_000);
    child.on("exit", (code) => {
      clearTimeout(timer);
      resolve({ code, stderr });
    });
  });
}

describeDesktop("sign-in hand-offs in the desktop shell", () => {
  // Each test launches its own shells, each in a data folder of its own.
  const desktop = useDesktopShell("single-instance", { launch: false });
  let shell;

  it("a hand-off the service refuses leaves the password sign-in open, in the same run and after a restart", async () => {
    await resetService();
    let launched;
    ({ shell, options: launched } = await desktop.launch(async () => ({
      dataHome: await desktop.newHome("refused"),
      links: [`velmora-app://authenticate?intent=${await intentTakenByAnotherApplication()}`],
    })));
    const home = launched.dataHome;
    await eventually(
      () => handoffLog(home),
      (lines) => lines.includes("api_handoff_failure http_409"),
      {
        message: "the refused registration",
      },
    );
    assert.equal(existsSync(path.join(home, APP_DIR, "pending-native-handoff.json")), false, "a refused record goes");
    await shell.waitFor(`return typeof window.__VELMORA_IPC__?.invoke === "function";`, { message: "the bridge" });
    assert.equal(await signIn(shell), "signed in");
    await desktop.close();

    // A second refused hand-off, then a restart: nothing of it survives.
    await resetService();
    ({ shell } = await desktop.launch(async () => ({
      dataHome: home,
      links: [`velmora-app://authenticate?intent=${await intentTakenByAnotherApplication()}`],
    })));
    await eventually(
      () => handoffLog(home),
      (lines) => lines.filter((line) => line === "api_handoff_failure http_409").length === 2,
      { message: "the second refused registration" },
    );
    await desktop.close();
    ({ shell } = await desktop.launch(async () => ({ dataHome: home })));
    await shell.waitFor(`return typeof window.__VELMORA_IPC__?.invoke === "function";`, { message: "the bridge" });
    assert.equal(await signIn(shell), "signed in");
    await desktop.close();
  });

  it("a link opened while the client runs reaches it, and is ignored once the client is signed in", async () => {
    await resetService();
    let launched;
    ({ shell, options: launched } = await desktop.launch(async () => ({ dataHome: await desktop.newHome("running") })));
    const home = launched.dataHome;
    await shell.waitFor(`return typeof window.__VELMORA_IPC__?.invoke === "function";`, { message: "the bridge" });
    assert.equal(await signIn(shell), "signed in");
    const token = await shell.run(`return (await window.__VELMORA_IPC__.invoke("get_native_session", {})).accessToken;`);

    const browserToken = await apiSignIn();
    const intent = (await post("/auth/native-handoff/intents", undefined, browserToken)).json.intent_id;
    const second = await startAgain(shell, home, [`velmora-app://authenticate?intent=${intent}`]);
    assert.equal(second.code, 0, second.stderr);
    await eventually(
      () => handoffLog(home),
      (lines) => lines.includes("custom_protocol ignored_signed_in"),
      {
        message: "the running client ignoring the link",
      },
    );
    assert.equal(existsSync(path.join(home, APP_DIR, "pending-native-handoff.json")), false);
    assert.equal((await post("/auth/native-handoff/browser-status", { intent_id: intent }, browserToken)).json.status, "created");
    const after = await shell.run(`return (await window.__VELMORA_IPC__.invoke("get_native_session", {})).accessToken;`);
    assert.equal(after, token, "the session was not replaced");

    // A start without a link just brings the running window forward.
    const plain = await startAgain(shell, home, []);
    assert.equal(plain.code, 0, plain.stderr);
    await desktop.close();
  });
});
