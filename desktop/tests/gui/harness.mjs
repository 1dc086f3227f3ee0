// Harness for tests of the real executable under Xvfb. Every launch gets a
// fresh data folder (XDG_DATA_HOME), so runs never share window state or web
// storage. Needs a test build (automation allowed) and a display.
import { spawn, execFile } from "node:child_process";
import { mkdtempSync, rmSync, existsSync, readdirSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { processTree } from "../../../bench/support/processTree.mjs";
import { openWebDriverSession, startWebDriver } from "../../../scripts/webdriver.mjs";

const execFileAsync = promisify(execFile);

export const EXE = process.env.VELMORA_EXE ?? "build/desktop/src/velmora";
export const X11_TOOL = process.env.VELMORA_X11_TOOL ?? "build/desktop/tests/gui/velmora_x11_window_tool";
export const ASSET_ORIGIN = "velmora-ui://localhost";

if (!process.env.DISPLAY) throw new Error("GUI tests need a display: run them under xvfb-run");
if (!existsSync(EXE)) throw new Error(`No shell executable at ${EXE}`);

/** Blocks the thread for `ms` (for clean-up, which runs in synchronous `finally` blocks). */
function sleepSync(ms) {
  Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);
}

/** Whether a process of the group `pgid` still runs (zombies waiting to be reaped do not count). */
function groupRuns(pgid) {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue; // ended meanwhile
    }
    // "pid (comm) state ppid pgrp …": the command name may hold spaces and parentheses.
    const [state, , pgrp] = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    if (Number(pgrp) === pgid && state !== "Z") return true;
  }
  return false;
}

/** Waits up to `ms` for the group to end; answers whether it did. */
function waitGroupEnded(pgid, ms) {
  const deadline = Date.now() + ms;
  while (groupRuns(pgid)) {
    if (Date.now() > deadline) return false;
    sleepSync(50);
  }
  return true;
}

function killGroup(pgid) {
  try {
    process.kill(-pgid, "SIGKILL");
  } catch {
    // already gone
  }
}

// Shells still running when the test process ends go with it.
const runningGroups = new Set();
process.on("exit", () => runningGroups.forEach(killGroup));

/**
 * A fresh XDG data home, removed by cleanup(). Every shell started on it runs
 * in a process group of its own, with the web view's helper processes; those
 * can go on writing their storage into the folder for a while after the shell
 * ended, so cleanup() first waits for each group to end (killing what is left
 * after a grace period), then removes the folder.
 */
export function freshDataHome() {
  const dir = mkdtempSync(join(tmpdir(), "velmora-gui-"));
  const groups = [];
  const cleanup = () => {
    for (const pgid of groups) {
      if (!waitGroupEnded(pgid, 5000)) {
        killGroup(pgid);
        waitGroupEnded(pgid, 5000);
      }
      runningGroups.delete(pgid);
    }
    // Node's own retries of a removal do not list the folder again, so a file
    // written meanwhile by a process that left our groups is met by trying the
    // whole removal again.
    for (let attempt = 1; ; attempt++) {
      try {
        return rmSync(dir, { recursive: true, force: true });
      } catch (error) {
        if (error.code !== "ENOTEMPTY" || attempt === 20) throw error;
        sleepSync(100);
      }
    }
  };
  /** Registers a process group started on this folder: cleanup() waits for it, the test's exit kills it. */
  const adoptGroup = (pgid) => {
    groups.push(pgid);
    runningGroups.add(pgid);
  };
  return { dir, appData: join(dir, "com.velmora.operations"), adoptGroup, cleanup };
}

/**
 * Starts the executable on its own. Resolves once spawned; `exited` resolves
 * with {code, signal, stdout, stderr} when the process ends.
 *
 * @param {{ args?: string[], env?: Record<string, string>, dataHome?: ReturnType<typeof freshDataHome> }} [options]
 */
export function launchShell({ args = [], env = {}, dataHome } = {}) {
  const home = dataHome ?? freshDataHome();
  // A group of its own, so the web view's helper processes can be waited for and ended with it.
  const child = spawn(EXE, args, {
    env: { ...process.env, XDG_DATA_HOME: home.dir, ...env },
    stdio: ["ignore", "pipe", "pipe"],
    detached: true,
  });
  home.adoptGroup(child.pid);
  const killAll = () => killGroup(child.pid);
  let stdout = "";
  let stderr = "";
  child.stdout.on("data", (d) => (stdout += d));
  child.stderr.on("data", (d) => (stderr += d));
  const exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve({ code, signal, stdout, stderr })));
  return {
    child,
    dataHome: home,
    exited,
    output: () => ({ stdout, stderr }),
    /**
     * Closes the window titled `title` as a user would and waits for the process
     * to end; repeats the request while the process is busy (a loaded machine
     * may still be starting the web view). Kills it after `ms`.
     */
    async closeAndWait(title = "VELMORA", ms = 60000) {
      const deadline = Date.now() + ms;
      let result = null;
      exited.then((r) => (result = r));
      while (!result && Date.now() < deadline) {
        await xwindow.close(title).catch(() => {});
        await Promise.race([exited, sleep(3000)]);
      }
      if (!result) killAll();
      return exited;
    },
    /** Waits for the process to end (killing it after `ms`). */
    async waitExit(ms = 20000) {
      const timer = setTimeout(killAll, ms);
      const result = await exited;
      clearTimeout(timer);
      return result;
    },
    /** Ends the shell and its helper processes at once. */
    kill() {
      killAll();
    },
  };
}

/** The window titled `title`, as the X server sees it. */
export const xwindow = {
  async waitFor(title, ms = 20000) {
    const { stdout } = await execFileAsync(X11_TOOL, ["wait", title, String(ms)], { timeout: ms + 5000 });
    const [width, height, x, y] = stdout.trim().split(/\s+/).map(Number);
    return { width, height, x, y };
  },
  async minimumSize(title) {
    const { stdout } = await execFileAsync(X11_TOOL, ["props", title]);
    const [width, height] = stdout.trim().split(/\s+/).map(Number);
    return { width, height };
  },
  /** The sizes of the window's icons ("256x256"), none when it has no icon. */
  async iconSizes(title) {
    const { stdout } = await execFileAsync(X11_TOOL, ["icons", title]);
    return stdout.trim().split(/\s+/).filter(Boolean);
  },
  close: (title) => execFileAsync(X11_TOOL, ["close", title]),
  resize: (title, w, h) => execFileAsync(X11_TOOL, ["resize", title, String(w), String(h)]),
  move: (title, x, y) => execFileAsync(X11_TOOL, ["move", title, String(x), String(y)]),
};

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Polls `fn` until it answers truthy; answers that value or throws after `ms`. */
export async function waitUntil(fn, ms = 15000, what = "condition") {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

/** The environment the shell's web process was started with, once it runs (within 20 s). */
export async function webProcessEnvironment(shell) {
  const [web] = await waitUntil(
    () => {
      const found = processTree(shell.child.pid).filter((p) => {
        try {
          return p !== shell.child.pid && readFileSync(`/proc/${p}/comm`, "utf8").startsWith("WebKitWebProces");
        } catch {
          return false; // gone meanwhile
        }
      });
      return found.length ? found : null;
    },
    20000,
    "the web process",
  );
  const pairs = readFileSync(`/proc/${web}/environ`, "utf8").split("\0").filter(Boolean);
  return Object.fromEntries(pairs.map((p) => [p.slice(0, p.indexOf("=")), p.slice(p.indexOf("=") + 1)]));
}

/**
 * The executable driven through WebKitWebDriver: the session's browsing
 * context is the window "main". Call close() at the end.
 *
 * @param {{ args?: string[], env?: Record<string, string>, dataHome?: ReturnType<typeof freshDataHome>, binary?: string }} [options]
 */
export async function openShellSession({ args = [], env = {}, dataHome, binary = EXE } = {}) {
  const home = dataHome ?? freshDataHome();
  let driver = null;
  try {
    // In a group of its own, so that the shell it starts and that shell's helper processes are
    // waited for before the data folder is removed.
    driver = await startWebDriver({ env: { ...process.env, XDG_DATA_HOME: home.dir, ...env }, detached: true });
    home.adoptGroup(driver.pid);
    const webdriver = await openWebDriverSession(driver, { binary, args: ["--automation", ...args] });
    const session = {
      ...webdriver,
      dataHome: home,
      /** Waits until the page finished loading (the application may still be starting). */
      async waitForPage() {
        return waitUntil(() => session.execute("return document.readyState === 'complete'"), 20000, "the page to load");
      },
      /** Waits until the page has loaded and the application has drawn its first screen into #root. */
      async waitForApp() {
        await session.waitForPage();
        return waitUntil(
          () => session.execute("return (document.getElementById('root')?.childElementCount ?? 0) > 0"),
          20000,
          "the application's first screen",
        );
      },
      async close() {
        // Ending the session closes the window, which may end the process first.
        await webdriver.close();
        driver.stop();
        home.cleanup();
      },
    };
    return session;
  } catch (error) {
    const log = driver?.log() ?? "";
    driver?.stop("SIGKILL");
    home.cleanup();
    throw new Error(`${error.message}\n--- WebKitWebDriver log ---\n${log}`, { cause: error });
  }
}
