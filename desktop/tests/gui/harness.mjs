// Harness for tests of the real executable under Xvfb. Every launch gets a
// fresh data folder (XDG_DATA_HOME), so runs never share window state or web
// storage. Needs a test build (automation allowed) and a display.
import { spawn, execFile } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { openWebDriverSession, startWebDriver } from "../../../scripts/webdriver.mjs";

const execFileAsync = promisify(execFile);

export const EXE = process.env.VELMORA_EXE ?? "build/desktop/src/velmora";
export const X11_TOOL = process.env.VELMORA_X11_TOOL ?? "build/desktop/tests/gui/velmora_x11_window_tool";
export const ASSET_ORIGIN = "velmora-ui://localhost";

if (!process.env.DISPLAY) throw new Error("GUI tests need a display: run them under xvfb-run");
if (!existsSync(EXE)) throw new Error(`No shell executable at ${EXE}`);

/**
 * A fresh XDG data home, removed by cleanup(). The web view's helper processes
 * can still be writing their storage there for a moment after the shell ended,
 * so removal tries again while a folder fills up under it.
 */
export function freshDataHome() {
  const dir = mkdtempSync(join(tmpdir(), "velmora-gui-"));
  const cleanup = () => rmSync(dir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  return { dir, appData: join(dir, "com.velmora.operations"), cleanup };
}

/**
 * Starts the executable on its own. Resolves once spawned; `exited` resolves
 * with {code, signal, stdout, stderr} when the process ends.
 */
export function launchShell({ args = [], env = {}, dataHome } = {}) {
  const home = dataHome ?? freshDataHome();
  const child = spawn(EXE, args, {
    env: { ...process.env, XDG_DATA_HOME: home.dir, ...env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let stdout = "";
  let stderr = "";
  child.stdout.on("data", (d) => (stdout += d));
  child.stderr.on("data", (d) => (stderr += d));
  const exited = new Promise((resolve) =>
    child.on("exit", (code, signal) => resolve({ code, signal, stdout, stderr })),
  );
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
      if (!result) child.kill("SIGKILL");
      return exited;
    },
    /** Waits for the process to end (killing it after `ms`). */
    async waitExit(ms = 20000) {
      const timer = setTimeout(() => child.kill("SIGKILL"), ms);
      const result = await exited;
      clearTimeout(timer);
      return result;
    },
    kill() {
      if (child.exitCode === null) child.kill("SIGKILL");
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

/**
 * The executable driven through WebKitWebDriver: the session's browsing
 * context is the window "main". Call close() at the end.
 */
export async function openShellSession({ args = [], env = {}, dataHome, binary = EXE } = {}) {
  const home = dataHome ?? freshDataHome();
  let driver = null;
  try {
    driver = await startWebDriver({ env: { ...process.env, XDG_DATA_HOME: home.dir, ...env } });
    const webdriver = await openWebDriverSession(driver, { binary, args: ["--automation", ...args] });
    const session = {
      ...webdriver,
      dataHome: home,
      /** Waits until the page finished loading and React rendered into #root. */
      async waitForPage() {
        return waitUntil(
          () => session.execute("return document.readyState === 'complete'"),
          20000,
          "the page to load",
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
    throw new Error(`${error.message}\n--- WebKitWebDriver log ---\n${log}`);
  }
}
