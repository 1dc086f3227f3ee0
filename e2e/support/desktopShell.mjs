// Drives the real desktop executable under a private Xvfb display through
// WebKitWebDriver (test builds accept "--automation"). Nothing here touches
// the user's display.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import net from "node:net";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");

/** The executable to drive, or null when none was built. */
export function desktopExecutable() {
  const candidates = [process.env.VELMORA_E2E_DESKTOP_EXE, path.join(repoRoot, "build/desktop/src/velmora")];
  return candidates.find((candidate) => candidate && existsSync(candidate)) ?? null;
}

/**
 * Why the desktop tests cannot run here, or null when they can: the executable
 * must exist and the stand-in must listen where that build's API base points
 * (the harness says so through VELMORA_E2E_DESKTOP).
 */
export function desktopSkipReason() {
  if (process.env.VELMORA_E2E_DESKTOP !== "1") return "the stand-in does not run at the desktop build's API address";
  if (!desktopExecutable()) return "no desktop executable built (make desktop)";
  for (const tool of ["/usr/bin/Xvfb", "/usr/bin/WebKitWebDriver"]) if (!existsSync(tool)) return `${tool} is missing`;
  return null;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    });
    let text = "";
    xvfb.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve({ process: xvfb, display: `:${text.trim()}` });
    });
    xvfb.once("error", reject);
    xvfb.once("exit", (code) => reject(new Error(`Xvfb ended early (${code})`)));
  });
}

async function waitForDriver(url, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      const response = await fetch(`${url}/status`);
      if (response.ok) return;
    } catch {
      // Not listening yet.
    }
    if (Date.now() > deadline) throw new Error("WebKitWebDriver did not start");
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function command(url, method, route, body) {
  const response = await fetch(`${url}${route}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`WebDriver ${method} ${route}: ${JSON.stringify(answer.value)}`);
  return answer.value;
}

/**
 * Starts the executable (fresh XDG data home, so no earlier session or window
 * state; `links` are given on its command line as the operating system would)
 * and returns helpers to run script in its main window.
 */
export async function launchDesktopShell({ dataHome, links = [] }) {
  const xvfb = await startXvfb();
  const port = await freePort();
  const env = { ...process.env, DISPLAY: xvfb.display, XDG_DATA_HOME: dataHome, GDK_BACKEND: "x11", NO_AT_BRIDGE: "1" };
  delete env.WAYLAND_DISPLAY;
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: "ignore" });
  const url = `http://127.0.0.1:${port}`;
  let sessionId = null;
  try {
    await waitForDriver(url);
    const session = await command(url, "POST", "/session", {
      capabilities: {
        alwaysMatch: { "webkitgtk:browserOptions": { binary: desktopExecutable(), args: ["--automation", ...links] } },
      },
    });
    sessionId = session.sessionId;
  } catch (error) {
    driver.kill();
    xvfb.process.kill();
    throw error;
  }

  const sessionRoute = `/session/${sessionId}`;
  return {
    /** Runs an async function body in the page (its arguments are `args`) and returns its result. */
    run(script, ...args) {
      return command(url, "POST", `${sessionRoute}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
          (async (...args) => { ${script} })(...Array.prototype.slice.call(arguments, 0, -1))
            .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`,
        args,
      }).then((result) => {
        if (!result.ok) throw new Error(`page script failed: ${result.error}`);
        return result.value;
      });
    },
    /** Polls `script` until it returns a truthy value; returns that value. */
    async waitFor(script, { timeoutMs = 15000, message = script } = {}) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const value = await this.run(script).catch(() => null);
        if (value) return value;
        if (Date.now() > deadline) throw new Error(`timed out waiting for: ${message}`);
        await new Promise((resolve) => setTimeout(resolve, 150));
      }
    },
    async close() {
      await command(url, "DELETE", sessionRoute).catch(() => undefined);
      driver.kill();
      xvfb.process.kill();
    },
  };
}

/**
 * Launches like launchDesktopShell, trying again when the driver refuses the
 * session: under load the test build's automation hook can ask for the main
 * window's web view before the window exists ("session not created"). Nothing
 * of a refused attempt survives, so `makeOptions` is called afresh for each
 * attempt. Returns the shell and the options it was launched with.
 */
export async function launchDesktopShellWithRetry(makeOptions, attempts = 3) {
  for (let attempt = 1; ; attempt += 1) {
    const options = await makeOptions();
    try {
      return { shell: await launchDesktopShell(options), options };
    } catch (error) {
      if (attempt >= attempts || !String(error.message).includes("session not created")) throw error;
    }
  }
}
