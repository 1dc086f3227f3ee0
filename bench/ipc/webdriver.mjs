// A minimal W3C WebDriver client for WebKitWebDriver and a plain web view: start
// the driver, open a session on a browser, run asynchronous scripts, end the session.
import { spawn } from "node:child_process";
import { createServer } from "node:net";

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

export async function startDriver() {
  const port = await freePort();
  const child = spawn("WebKitWebDriver", [`--port=${port}`], { stdio: ["ignore", "ignore", "inherit"] });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; i += 1) {
    try {
      const answer = await fetch(`${base}/status`);
      if (answer.ok) break;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  return {
    base,
    stop: () => child.kill("SIGTERM"),
  };
}

async function command(base, method, path, body) {
  const answer = await fetch(`${base}${path}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await answer.json();
  if (!answer.ok) throw new Error(`${method} ${path}: ${JSON.stringify(json.value ?? json)}`);
  return json.value;
}

/** Opens a session on a plain browser `binary` (null: the driver's default, MiniBrowser). */
export async function openSession(driver, binary, args = []) {
  const browserOptions = binary ? { binary, args } : { args };
  const value = await command(driver.base, "POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": browserOptions } },
  });
  const id = value.sessionId;
  return {
    navigate: (url) => command(driver.base, "POST", `/session/${id}/url`, { url }),
    setScriptTimeout: (ms) => command(driver.base, "POST", `/session/${id}/timeouts`, { script: ms }),
    // `source` is the body of an async function; its last argument is the callback.
    runAsync: (source, ...args) => command(driver.base, "POST", `/session/${id}/execute/async`, { script: source, args }),
    close: () => command(driver.base, "DELETE", `/session/${id}`).catch(() => undefined),
  };
}
