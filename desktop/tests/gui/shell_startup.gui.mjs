// The real executable: its window, its exit codes and its remembered geometry.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { freshDataHome, launchShell, xwindow, sleep, waitUntil } from "./harness.mjs";

test("the main window opens at 1280×860 with a 1024×700 minimum and the application's icon; closing it exits 0 and saves its state", async () => {
  const shell = launchShell();
  try {
    const win = await xwindow.waitFor("VELMORA");
    assert.equal(win.width, 1280);
    assert.equal(win.height, 860);
    assert.deepEqual(await xwindow.minimumSize("VELMORA"), { width: 1024, height: 700 });
    // The icon follows the window's first frame.
    await waitUntil(async () => (await xwindow.iconSizes("VELMORA")).includes("256x256"), 10000, "the window's icon");

    const result = await shell.closeAndWait();
    assert.equal(result.code, 0, result.stderr);

    const stateFile = join(shell.dataHome.appData, ".window-state.json");
    assert.ok(existsSync(stateFile), "the window state is written at exit");
    const state = JSON.parse(readFileSync(stateFile, "utf8"));
    assert.equal(state.main.width, 1280);
    assert.equal(state.main.height, 860);
  } finally {
    shell.kill();
    shell.dataHome.cleanup();
  }
});

test("a resized and moved window comes back that way in the next run", async () => {
  const home = freshDataHome();
  try {
    const first = launchShell({ dataHome: home });
    await xwindow.waitFor("VELMORA");
    await xwindow.resize("VELMORA", 1400, 900);
    await xwindow.move("VELMORA", 40, 30);
    await sleep(500);
    assert.equal((await first.closeAndWait()).code, 0);

    const second = launchShell({ dataHome: home });
    try {
      await sleep(300);
      const win = await xwindow.waitFor("VELMORA");
      assert.equal(win.width, 1400);
      assert.equal(win.height, 900);
      assert.equal(win.x, 40);
      assert.equal(win.y, 30);
      assert.equal((await second.closeAndWait()).code, 0);
    } finally {
      second.kill();
    }
  } finally {
    home.cleanup();
  }
});

test("start-up failures end the process with 101 and their line on standard error", async (t) => {
  const cases = [
    {
      name: "the context build fails",
      env: { VELMORA_TEST_FAIL_CONTEXT: "1" },
      line: "the generated application context failed during creation",
    },
    {
      name: "the main window cannot be created",
      env: { VELMORA_TEST_FAIL_WINDOW: "1" },
      line: "Failed to setup app: window creation refused (test build)",
    },
    {
      name: "no display to build the application on",
      env: { DISPLAY: "", WAYLAND_DISPLAY: "" },
      line: "error while building VELMORA: ",
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const shell = launchShell({ env: c.env });
      try {
        const result = await shell.waitExit();
        assert.equal(result.code, 101);
        assert.ok(result.stderr.includes(c.line), result.stderr);
        assert.ok(!existsSync(join(shell.dataHome.appData, ".window-state.json")), "no window was shown");
      } finally {
        shell.kill();
        shell.dataHome.cleanup();
      }
    });
  }
});

test("command-line arguments never reach GTK as options", async () => {
  // --gtk-module would load code into the process if GTK parsed the command line.
  const shell = launchShell({ args: ["--gtk-module=/nonexistent/velmora-test-module.so", "--sync"] });
  try {
    await xwindow.waitFor("VELMORA");
    const result = await shell.closeAndWait();
    assert.equal(result.code, 0);
    assert.ok(!result.stderr.includes("velmora-test-module"), result.stderr);
  } finally {
    shell.kill();
    shell.dataHome.cleanup();
  }
});
