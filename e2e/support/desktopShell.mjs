// Drives the real desktop executable under a private Xvfb display through
// WebKitWebDriver (test builds accept "--automation"). Nothing here touches
// the user's display.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { openWebDriverSession, startWebDriver } from "../../scripts/webdriver.mjs";
import { eventually } from "./eventually.mjs";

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

/**
 * Starts the executable (fresh XDG data home, so no earlier session or window
 * state; `links` are given on its command line as the operating system would)
 * and returns helpers to run script in its main window.
 */
export async function launchDesktopShell({ dataHome, links = [], env: extraEnv = {} }) {
  const xvfb = await startXvfb();
  // Addresses the shell hands to the system browser are written here instead.
  const openedLinksFile = path.join(dataHome, "opened-links.txt");
  /** @type {NodeJS.ProcessEnv} */
  const env = {
    ...process.env,
    DISPLAY: xvfb.display,
    XDG_DATA_HOME: dataHome,
    GDK_BACKEND: "x11",
    NO_AT_BRIDGE: "1",
    VELMORA_TEST_OPENED_LINKS: openedLinksFile,
    ...extraEnv,
  };
  delete env.WAYLAND_DISPLAY;
  let driver = null;
  let session;
  try {
    driver = await startWebDriver({ env });
    session = await openWebDriverSession(driver, { binary: desktopExecutable(), args: ["--automation", ...links] });
  } catch (error) {
    driver?.stop();
    xvfb.process.kill();
    throw error;
  }

  return {
    /** The addresses the shell has handed to the system browser so far, oldest first. */
    async openedLinks() {
      const text = await readFile(openedLinksFile, "utf8").catch(() => "");
      return text.split("\n").filter(Boolean);
    },
    /** The private display the shell runs on (to start a second process beside it). */
    display: xvfb.display,
    /** Runs an async function body in the page (its arguments are `args`) and returns its result. */
    run(script, ...args) {
      return session
        .executeAsync(
          `const done = arguments[arguments.length - 1];
          (async (...args) => { ${script} })(...Array.prototype.slice.call(arguments, 0, -1))
            .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`,
          ...args,
        )
        .then((result) => {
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
        if (Date.now() > deadline) throw new Error(`timed out waiting for: ${message}${await this.whereThePageIs()}`);
        await new Promise((resolve) => setTimeout(resolve, 150));
      }
    },
    /** Where the page stands, for a timeout's message: its path and first heading, or nothing when it does not answer. */
    async whereThePageIs() {
      const place = await this.run(
        `return location.pathname + location.search + " · " + (document.querySelector("h1")?.textContent.trim() ?? "no heading");`,
      ).catch(() => null);
      return place ? ` (the page is at ${place})` : "";
    },
    /** Waits until the page shows a prompt (alert, confirm or prompt); returns its message. */
    async waitForPrompt({ timeoutMs = 15000 } = {}) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const message = await session.alertText().catch(() => undefined);
        if (message !== undefined) return message;
        if (Date.now() > deadline) throw new Error("timed out waiting for the page's prompt");
        await new Promise((resolve) => setTimeout(resolve, 150));
      }
    },
    /** Waits for the page's prompt and answers it: `text` typed (if given), then accepted. Returns its message. */
    async answerPrompt(text, options) {
      const message = await this.waitForPrompt(options);
      if (text !== undefined) await session.sendAlertText(text);
      await session.acceptAlert();
      return message;
    },
    /** Waits for the page's prompt and dismisses it (a confirm answers false). Returns its message. */
    async dismissPrompt(options) {
      const message = await this.waitForPrompt(options);
      await session.dismissAlert();
      return message;
    },
    /** Clicks, through the driver (so with a user gesture), the element `expression` evaluates to in the page. */
    async click(expression) {
      await session.clickElement(await session.execute(`return ${expression};`));
    },
    /** Types `text` through the driver into the element `expression` evaluates to (WebDriver key codes allowed). */
    async type(expression, text) {
      await session.sendKeys(await session.execute(`return ${expression};`), text);
    },
    /**
     * Moves, presses and releases the mouse through the driver's pointer actions, so the page gets
     * the pointer events a user's hand would give. `actions` are W3C pointer actions
     * (pointerMove with viewport `x`/`y`, pointerDown, pointerUp, pause); `keys`, when given, are key
     * actions ticking beside them (keyDown, keyUp, pause). Nothing stays pressed after.
     */
    async pointer(actions, keys = []) {
      /** @type {{ type: string, id: string, parameters?: { pointerType: string }, actions: object[] }[]} */
      const sources = [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }];
      if (keys.length > 0) sources.push({ type: "key", id: "keyboard", actions: keys });
      try {
        await session.performActions(sources);
      } finally {
        await session.releaseActions().catch(() => undefined);
      }
    },
    /** Presses the mouse at `from`, moves in `steps` to `to` and releases it there (viewport pixels, {x, y}). */
    drag(from, to, { steps = 6 } = {}) {
      const at = ({ x, y }) => ({ type: "pointerMove", origin: "viewport", x: Math.round(x), y: Math.round(y), duration: 0 });
      const path = Array.from({ length: steps }, (_, index) => {
        const share = (index + 1) / steps;
        return at({ x: from.x + (to.x - from.x) * share, y: from.y + (to.y - from.y) * share });
      });
      // The first step sideways passes the movement threshold before the pointer leaves the handle.
      return this.pointer([
        at(from),
        { type: "pointerDown", button: 0 },
        at({ x: from.x + 8, y: from.y }),
        ...path,
        { type: "pointerUp", button: 0 },
      ]);
    },
    /** Signs in through the native sign-in form and waits for the application. */
    async signIn({ email, password }) {
      // A freshly started shell's first page can take well beyond the usual wait on a busy machine.
      await this.waitFor(`return document.querySelector("input[name=email]") !== null;`, {
        message: "the native sign-in form",
        timeoutMs: 60_000,
      });
      await this.run(
        `const [email, password] = args;
         const form = document.querySelector("input[name=email]").form;
         form.elements.namedItem("email").value = email;
         form.elements.namedItem("password").value = password;
         form.requestSubmit();
         return true;`,
        email,
        password,
      );
      // A customer's user lands in the application, the operator in the console, once the user is read (no
      // full-page loader): a landing redirect of the user's role is then decided before the test moves on.
      await this.waitFor(
        `return /^\\/(app|console)(\\/|$)/.test(location.pathname) && !document.querySelector("[role=status][aria-busy=true]");`,
        {
          message: "the application after sign-in",
        },
      );
    },
    /** Moves the application's router to `target` (a path) without reloading the page. */
    async goTo(target) {
      const push = () =>
        this.run(`history.pushState({}, "", args[0]); dispatchEvent(new PopStateEvent("popstate")); return true;`, target);
      // Only the path: a page may drop its one-time query (an item to open) once it has acted on it.
      const arrived = `return location.pathname === new URL(args[0], location.origin).pathname;`;
      await push();
      // A landing redirect decided just before (a member sent from /app to the time clock) can still replace the
      // address once: on a busy machine its turn comes after ours. Looked at again a moment later, and followed again.
      await new Promise((resolve) => setTimeout(resolve, 300));
      if (!(await this.run(arrived, target).catch(() => true))) await push();
      return true;
    },
    async close() {
      await session.close();
      driver.stop();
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

/**
 * Reads the display's clipboard as the page would paste it: Control+V typed through the driver
 * into a temporary text area, until `accept(text)` holds. Answers the text.
 */
export async function pastedClipboardText(shell, accept, { message = "the text on the clipboard" } = {}) {
  await shell.run(
    `const area = document.createElement("textarea");
     area.id = "clipboard-probe";
     area.style.position = "fixed";
     area.style.top = "0";
     area.style.left = "0";
     document.body.appendChild(area);
     return true;`,
  );
  try {
    return await eventually(
      async () => {
        await shell.run(`document.getElementById("clipboard-probe").value = ""; return true;`);
        await shell.type(`document.getElementById("clipboard-probe")`, "\uE009v\uE000");
        return shell.run(`return document.getElementById("clipboard-probe").value;`);
      },
      accept,
      { message },
    );
  } finally {
    await shell.run(`document.getElementById("clipboard-probe")?.remove(); return true;`);
  }
}
