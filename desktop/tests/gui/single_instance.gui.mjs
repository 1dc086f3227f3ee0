// One running client per data folder: a later start hands its link to the
// running client (or brings it forward) and exits 0; a hostile file at a
// private path never holds up the start.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { freshDataHome, launchShell, xwindow, waitUntil } from "./harness.mjs";

const INTENT = "gui-intent-0123456789abcdefghijklmnopqrstuvwxyz";

function handoffLog(home) {
  const file = join(home.appData, "logs", "native-handoff.log");
  return existsSync(file) ? readFileSync(file, "utf8") : "";
}

test("later starts on one data folder reach the running client and exit 0", async () => {
  const home = freshDataHome();
  const running = launchShell({ dataHome: home });
  try {
    await xwindow.waitFor("VELMORA");

    const plain = await launchShell({ dataHome: home }).waitExit(20000);
    assert.equal(plain.code, 0, plain.stderr);

    const linked = await launchShell({ dataHome: home, args: [`velmora-app://authenticate?intent=${INTENT}`] }).waitExit(20000);
    assert.equal(linked.code, 0, linked.stderr);
    // The running client took the link over: its hand-off record and log line.
    await waitUntil(() => handoffLog(home).includes("stage=custom_protocol result=received"), 10000, "the hand-off log line");
    await waitUntil(() => existsSync(join(home.appData, "pending-native-handoff.json")), 10000, "the pending record");
    assert.equal(running.child.exitCode, null, "the running client still runs");

    assert.equal((await running.closeAndWait()).code, 0);
  } finally {
    running.kill();
    home.cleanup();
  }
});

test("named pipes at the private paths are ignored and the window opens", async () => {
  const home = freshDataHome();
  mkdirSync(join(home.appData, "logs"), { recursive: true });
  for (const file of ["pending-native-handoff.json", ".window-state.json", "logs/native-handoff.log"])
    execFileSync("mkfifo", [join(home.appData, file)]);
  const shell = launchShell({ dataHome: home, args: [`velmora-app://authenticate?intent=${INTENT}`] });
  try {
    await xwindow.waitFor("VELMORA");
    const result = await shell.closeAndWait();
    assert.equal(result.code, 0, result.stderr);
    assert.match(result.stderr, /native-handoff\.log is not a regular file/);
  } finally {
    shell.kill();
    home.cleanup();
  }
});
