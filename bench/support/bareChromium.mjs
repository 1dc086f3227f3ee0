// Debian's Chromium driven over its DevTools pipe with no more than a timing
// needs: targets, the page's scripts, the window size. Playwright enables the
// network inspection of every page it drives, and with it the renderer keeps a
// copy of each response body and decodes it on the page's own thread: tens of
// ms for one 2.4 MB list, in the page and in its floor alike, as no user's
// browser does. A tab opened with `network: true` turns that inspection on, as
// Playwright does, so that a benchmark can show the difference in one run.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { CHROMIUM } from "./pageBench.mjs";

/**
 * The two ways a benchmark drives Chromium, as [label, network]: without the
 * network inspection, and with it as Playwright has it.
 *
 * @type {ReadonlyArray<[string, boolean]>}
 */
export const INSPECTION_WAYS = [
  ["without network inspection", false],
  ["with network inspection", true],
];

/** The ways in run `run`'s order, reversed every other run so that a load falls on both. */
export const inspectionWaysOfRun = (run) => (run % 2 === 0 ? INSPECTION_WAYS : [...INSPECTION_WAYS].reverse());

/** The expression calling `fn` (a function with no outside references) with `arg`. */
const callOf = (fn, arg) => `(${fn})(${JSON.stringify(arg ?? null)})`;

/**
 * A fresh Chromium with an empty profile: the first visit of a browser started
 * anew. `close()` ends it and removes the profile.
 */
export async function launchBareChromium() {
  const profile = await mkdtemp(path.join(os.tmpdir(), "velmora-bench-bare-chromium-"));
  const child = spawn(
    CHROMIUM,
    [
      "--headless=new",
      "--no-sandbox",
      "--disable-gpu",
      "--no-first-run",
      "--remote-debugging-pipe",
      `--user-data-dir=${profile}`,
      "about:blank",
    ],
    { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] },
  );
  // The pipe Chromium reads commands from (fd 3) and the one it answers on (fd 4).
  const toBrowser = /** @type {import("node:stream").Writable} */ (child.stdio[3]);
  const fromBrowser = /** @type {import("node:stream").Readable} */ (child.stdio[4]);
  /** @type {Map<number, { method: string, resolve: (result: any) => void, reject: (error: Error) => void }>} */
  const waiting = new Map();
  let lastId = 0;
  let unread = "";
  // Messages are JSON separated by NUL; events (messages without an id) are not needed.
  // Decoded as a stream, so that a character split between two chunks stays whole.
  fromBrowser.setEncoding("utf8");
  fromBrowser.on("data", (chunk) => {
    unread += chunk;
    for (let end = unread.indexOf("\0"); end >= 0; end = unread.indexOf("\0")) {
      const message = JSON.parse(unread.slice(0, end));
      unread = unread.slice(end + 1);
      const call = waiting.get(message.id);
      if (!call) continue;
      waiting.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
    }
  });
  const exited = once(child, "exit");
  void exited.then(() => {
    for (const call of waiting.values()) call.reject(new Error(`${call.method}: Chromium exited`));
  });

  /** @returns {Promise<any>} */
  const send = (method, params = {}, sessionId = undefined) =>
    new Promise((resolve, reject) => {
      lastId += 1;
      waiting.set(lastId, { method, resolve, reject });
      toBrowser.write(`${JSON.stringify({ id: lastId, method, params, sessionId })}\0`);
    });

  return {
    /**
     * A new tab of `viewport`, with `initScripts` ([fn, arg] pairs) run in every
     * document before its own scripts, and the network inspection on only with
     * `network`.
     *
     * @param {{ initScripts?: Array<[Function, unknown]>, network?: boolean, viewport?: { width: number, height: number } }} options
     */
    async openTab({ initScripts = [], network = false, viewport = { width: 1400, height: 900 } } = {}) {
      const { targetId } = await send("Target.createTarget", { url: "about:blank" });
      const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
      const inTab = (method, params) => send(method, params, sessionId);
      // Scripts for new documents are added through the page domain, which must be on.
      await inTab("Page.enable");
      if (network) await inTab("Network.enable");
      await inTab("Emulation.setDeviceMetricsOverride", { ...viewport, deviceScaleFactor: 1, mobile: false });
      for (const [fn, arg] of initScripts) await inTab("Page.addScriptToEvaluateOnNewDocument", { source: callOf(fn, arg) });

      /** What `expression` comes to in the page, awaited. */
      const valueOf = async (expression) => {
        const { result, exceptionDetails } = await inTab("Runtime.evaluate", {
          expression,
          awaitPromise: true,
          returnByValue: true,
        });
        if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
        return result.value;
      };
      return {
        /** Starts loading `url`; the caller then waits in the page for what it needs. */
        goto: (url) => inTab("Page.navigate", { url }),
        /** What `fn(arg)` returns in the page, awaited. */
        evaluate: (fn, arg) => valueOf(callOf(fn, arg)),
        /**
         * `fn(arg)` once it returns something truthy, tried each frame; a
         * document replaced meanwhile (a navigation) is waited through.
         */
        async waitFor(fn, arg, timeoutMs = 60_000) {
          const deadline = Date.now() + timeoutMs;
          for (;;) {
            const expression = `new Promise((resolve) => {
              const until = performance.now() + ${deadline - Date.now()};
              const look = () => {
                const found = ${callOf(fn, arg)};
                if (found || performance.now() > until) resolve(found);
                else requestAnimationFrame(look);
              };
              look();
            })`;
            const found = await valueOf(expression).catch((error) => (Date.now() > deadline ? Promise.reject(error) : null));
            if (found) return found;
            if (Date.now() > deadline) throw new Error(`Timed out waiting for ${fn.name || "a condition"}`);
            await new Promise((resolve) => setTimeout(resolve, 20));
          }
        },
      };
    },
    async close() {
      child.kill();
      await exited;
      // Chromium's helper processes can still be writing the profile for a moment.
      await rm(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}
