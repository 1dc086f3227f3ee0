// The one WebDriver launcher of the repository, shared by the GUI tests, the
// end-to-end tests and the benchmarks: a free loopback port, WebKitWebDriver
// started on it, and a small W3C WebDriver session client.
import { spawn } from "node:child_process";
import net from "node:net";

/** A loopback port that nothing listens on at the moment of asking. */
export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = /** @type {net.AddressInfo} */ (probe.address()); // a TCP listener's, never a pipe's name
      probe.close(() => resolve(port));
    });
  });
}

/**
 * Starts WebKitWebDriver on a free port with `env` and waits until it answers.
 * `log()` is what the driver printed; `stop()` ends it. With `detached` the
 * driver runs in a process group of its own (its id is `pid`), which the
 * program it starts and that program's helper processes share.
 */
export async function startWebDriver({ env = process.env, timeoutMs = 10000, detached = false } = {}) {
  const port = await freePort();
  const child = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "pipe", "pipe"], detached });
  let log = "";
  child.stdout.on("data", (chunk) => (log += chunk));
  child.stderr.on("data", (chunk) => (log += chunk));
  const url = `http://127.0.0.1:${port}`;
  const driver = {
    url,
    pid: child.pid,
    log: () => log,
    stop: (/** @type {NodeJS.Signals} */ signal = "SIGTERM") => {
      if (child.exitCode === null) child.kill(signal);
      // A program the driver started can outlive it and keep these pipes open, which
      // would hold the caller's process open after its last test.
      child.stdout.destroy();
      child.stderr.destroy();
      child.unref();
    },
  };
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      if ((await fetch(`${url}/status`)).ok) return driver;
    } catch {
      // Not listening yet.
    }
    if (Date.now() > deadline || child.exitCode !== null) {
      driver.stop("SIGKILL");
      throw new Error(`WebKitWebDriver did not start\n${log}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** One WebDriver command; answers its `value` or throws with the driver's error. */
export async function webDriverCommand(url, method, route, body, { timeoutMs = 60000 } = {}) {
  const response = await fetch(`${url}${route}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const answer = await response.json();
  if (!response.ok) {
    const value = answer.value ?? {};
    throw new Error(`WebDriver ${method} ${route}: ${value.error ?? response.status} ${value.message ?? ""}`.trim());
  }
  return answer.value;
}

/**
 * Opens a session on `binary` (null: the driver's own browser) started with
 * `args`. The session's browsing context is the program's first window.
 */
export async function openWebDriverSession(driver, { binary = null, args = [] } = {}) {
  const browserOptions = binary ? { binary, args } : { args };
  const created = await webDriverCommand(driver.url, "POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": browserOptions } },
  });
  const route = `/session/${created.sessionId}`;
  const call = (method, path, body) => webDriverCommand(driver.url, method, `${route}${path}`, body);
  return {
    id: created.sessionId,
    execute: (script, ...args) => call("POST", "/execute/sync", { script, args }),
    /** The script's last argument is the callback that finishes it. */
    executeAsync: (script, ...args) => call("POST", "/execute/async", { script, args }),
    setScriptTimeout: (ms) => call("POST", "/timeouts", { script: ms }),
    navigate: (url) => call("POST", "/url", { url }),
    title: () => call("GET", "/title"),
    url: () => call("GET", "/url"),
    windowRect: () => call("GET", "/window/rect"),
    windowHandles: () => call("GET", "/window/handles"),
    switchToWindow: (handle) => call("POST", "/window", { handle }),
    /** Closes the current window (the session goes on while the program has others). */
    closeWindow: () => call("DELETE", "/window"),
    /** The open prompt's message; throws when no prompt is open. */
    alertText: () => call("GET", "/alert/text"),
    sendAlertText: (text) => call("POST", "/alert/text", { text }),
    acceptAlert: () => call("POST", "/alert/accept", {}),
    dismissAlert: () => call("POST", "/alert/dismiss", {}),
    /** `element` is a reference a script returned: clicked or typed into as the user would, with a user gesture. */
    clickElement: (element) => call("POST", `/element/${elementId(element)}/click`, {}),
    sendKeys: (element, text) => call("POST", `/element/${elementId(element)}/value`, { text }),
    /** Runs W3C input actions (`sources`: one list per input source, ticks side by side); then releases what they hold. */
    performActions: (sources) => call("POST", "/actions", { actions: sources }),
    releaseActions: () => call("DELETE", "/actions"),
    /** Ends the session, which closes the program's window; never throws. */
    close: () => call("DELETE", "").catch(() => undefined),
  };
}

/** The id inside an element reference, as the driver answers it for a returned DOM element. */
function elementId(reference) {
  const id = reference?.["element-6066-11e4-a52e-4f735466cecf"];
  if (!id) throw new Error("not an element reference: the script found no element");
  return id;
}
