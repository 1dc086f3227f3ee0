// The rendering policy as the engine's helper processes receive it: with
// compositing off the engine's own switch reaches them, a forced "on" leaves
// it unset, and a value the user gave the switch is kept.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import { launchShell, webProcessEnvironment, xwindow } from "./harness.mjs";

const SWITCH = "WEBKIT_DISABLE_COMPOSITING_MODE";

let renderNodes = [];
try {
  renderNodes = readdirSync("/dev/dri").filter((n) => n.startsWith("renderD"));
} catch {
  // no DRI devices at all
}

test("the web process gets the engine's compositing switch as the policy decides", async (t) => {
  const cases = [
    // A GPU machine decides only once the display is open, too late for the switch.
    { name: "software rendering: off, switch set", env: {}, log: "accelerated compositing off", value: "1", needsNoGpu: true },
    {
      name: "forced on: the engine decides",
      env: { VELMORA_ACCELERATED_COMPOSITING: "on" },
      log: "left to the engine",
      value: undefined,
    },
    {
      name: "the user's own value is kept",
      env: { [SWITCH]: "0" },
      log: "accelerated compositing off",
      value: "0",
      needsNoGpu: true,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, { skip: c.needsNoGpu && renderNodes.length > 0 && "this machine has a DRI render node" }, async () => {
      const shell = launchShell({ env: { [SWITCH]: undefined, VELMORA_ACCELERATED_COMPOSITING: undefined, ...c.env } });
      try {
        await xwindow.waitFor("VELMORA");
        assert.equal((await webProcessEnvironment(shell))[SWITCH], c.value);
        const result = await shell.closeAndWait();
        assert.equal(result.code, 0, result.stderr);
        assert.ok(result.stderr.includes(c.log), result.stderr);
      } finally {
        shell.kill();
        shell.dataHome.cleanup();
      }
    });
  }
});
