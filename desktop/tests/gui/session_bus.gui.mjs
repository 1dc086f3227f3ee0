// The session bus as the shell and its engine see it: where none is named,
// none is at its usual place and none can be started, GIO is told there is no
// bus (and nothing tries to start one); otherwise GIO is left to find or start
// one, and an address the user gave is kept.
import { test } from "node:test";
import assert from "node:assert/strict";
import { chmodSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchShell, webProcessEnvironment, xwindow } from "./harness.mjs";

const BUS = "DBUS_SESSION_BUS_ADDRESS";

test("GIO is told there is no session bus only when none can be reached or started", async (t) => {
  // PATH and the runtime folder are the test's own: an empty folder, or one
  // holding a dbus-launch that notes it was run and fails as a missing bus would.
  const scratch = mkdtempSync(join(tmpdir(), "velmora-bus-"));
  const emptyPath = join(scratch, "empty");
  const launcherPath = join(scratch, "with-launcher");
  const ranMark = join(scratch, "dbus-launch-ran");
  const runtimeDir = join(scratch, "runtime");
  for (const dir of [emptyPath, launcherPath, runtimeDir]) mkdirSync(dir);
  writeFileSync(join(launcherPath, "dbus-launch"), `#!/bin/sh\n: > '${ranMark}'\nexit 1\n`);
  chmodSync(join(launcherPath, "dbus-launch"), 0o755);
  const cases = [
    { name: "no bus anywhere: GIO is told", env: { PATH: emptyPath }, value: "disabled:", launcherRuns: false },
    { name: "dbus-launch could start one: left to GIO", env: { PATH: launcherPath }, value: undefined, launcherRuns: true },
    {
      name: "an address given is kept",
      env: { PATH: launcherPath, [BUS]: "unix:path=/nonexistent/velmora-bus" },
      value: "unix:path=/nonexistent/velmora-bus",
      launcherRuns: false,
    },
  ];
  try {
    for (const c of cases) {
      await t.test(c.name, async () => {
        rmSync(ranMark, { force: true });
        const shell = launchShell({ env: { [BUS]: undefined, XDG_RUNTIME_DIR: runtimeDir, ...c.env } });
        try {
          await xwindow.waitFor("VELMORA");
          assert.equal((await webProcessEnvironment(shell))[BUS], c.value);
          const result = await shell.closeAndWait();
          assert.equal(result.code, 0, result.stderr);
          assert.equal(existsSync(ranMark), c.launcherRuns);
        } finally {
          shell.kill();
          shell.dataHome.cleanup();
        }
      });
    }
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
});
