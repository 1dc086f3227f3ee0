// The set-up every desktop-shell file shares: the suite skipped where the shell
// cannot run, a data folder of its own, the stand-in back to its seed, the real
// executable launched (signed in and on a page when asked), and teardown.
//
//   describeDesktop("calendar in the desktop shell", () => {
//     const desktop = useDesktopShell("calendar", { account: DEMO_OWNER, path: "/app/calendar" });
//     let shell;
//     before(() => ({ shell } = desktop));
//     it("…", async () => { await shell.waitFor(…); });
//   });
import { after, before, describe } from "node:test";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { desktopSkipReason, launchDesktopShellWithRetry } from "./desktopShell.mjs";
import { resetService } from "./service.mjs";

/** describe() for a desktop-shell suite: skipped, with the reason, where the shell cannot run. */
export function describeDesktop(title, body) {
  return describe(title, { skip: desktopSkipReason() ?? false }, body);
}

/**
 * Registers the hooks of a desktop-shell suite and answers its handle. Before the suite: a data
 * folder (`dataHome`, removed after it), the stand-in reset, `beforeLaunch` run (data the page must
 * find on its first read, processes the shell talks to), the shell launched with `env` added to its
 * environment (an object, or a function called at launch), signed in as `account` and moved to
 * `path` when given, and waited for until its page shows the `heading` (an h1's text) when given.
 * After the suite, the shell running then is closed.
 *
 * With `launch: false` nothing is launched or reset: each test launches its own shells through
 * `launch`, in folders from `newHome`.
 *
 * @param {string} name
 * @param {{
 *   account?: import("./service.mjs").Account,
 *   path?: string,
 *   heading?: string,
 *   env?: Record<string, string> | (() => Record<string, string>),
 *   beforeLaunch?: () => unknown,
 *   launch?: boolean,
 * }} [options]
 */
export function useDesktopShell(name, { account, path: startPath, heading, env, beforeLaunch, launch = true } = {}) {
  let dataHome = null;
  let shell = null;
  let shellHome = null;

  const handle = {
    /** The running shell (null before the launch and after `close`). */
    get shell() {
      return shell;
    },
    /** The suite's own folder, removed after it. */
    get dataHome() {
      return dataHome;
    },
    /** The data folder (XDG data home) of the running shell, inside `dataHome`. */
    get shellHome() {
      return shellHome;
    },
    /** A new empty folder inside `dataHome`, its name starting with `prefix`. */
    newHome(prefix) {
      return mkdtemp(path.join(dataHome, `${prefix}-`));
    },
    /**
     * Launches a shell as launchDesktopShellWithRetry does (`makeOptions` is called for each
     * attempt) and keeps it as the running one, closing the one running before. Answers the shell
     * and the options it was launched with.
     */
    async launch(makeOptions) {
      await handle.close();
      const launched = await launchDesktopShellWithRetry(makeOptions);
      shell = launched.shell;
      shellHome = launched.options.dataHome;
      return launched;
    },
    /** Closes the running shell, if any. */
    async close() {
      const running = shell;
      shell = null;
      await running?.close();
    },
  };

  before(async () => {
    dataHome = await mkdtemp(path.join(os.tmpdir(), `velmora-e2e-desktop-${name}-`));
    if (!launch) return;
    await resetService();
    await beforeLaunch?.();
    // A fresh folder for each attempt: nothing of a refused one survives.
    await handle.launch(async () => ({ dataHome: await handle.newHome("run"), env: typeof env === "function" ? env() : env }));
    if (account) await shell.signIn(account);
    if (startPath) await shell.goTo(startPath);
    if (heading) {
      await shell.waitFor(
        `return [...document.querySelectorAll("h1")].some((h) => h.textContent.trim() === ${JSON.stringify(heading)});`,
        { message: `the page headed "${heading}"` },
      );
    }
  });
  after(async () => {
    await handle.close();
    // The web view's helper processes may still be writing there for a moment after the shell ended.
    if (dataHome) await rm(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  });
  return handle;
}
