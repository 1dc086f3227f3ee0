// The harness the page benchmarks share: the interface built into a temporary
// folder for the stand-in's address, the stand-in serving it, Debian's Chromium
// through playwright-core, a signed-in browser context, and the settle, median
// and table helpers. Each benchmark keeps its own probes, steps and output.
import "./help.mjs";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtemp, rm, symlink, unlink } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { createServiceServer } from "../../local-service/src/app.mjs";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

/** Debian's Chromium, or the browser VELMORA_E2E_CHROMIUM names (as for the end-to-end tests). */
export const CHROMIUM = process.env.VELMORA_E2E_CHROMIUM ?? "/usr/bin/chromium";

export const DEMO_OWNER = { email: "demo@velmora.test", password: process.env.VELMORA_DEMO_PASSWORD || "velmora-demo" };

/** The value after `--name` on the command line, or `fallback`. */
export function benchOption(name, fallback) {
  const index = process.argv.indexOf(`--${name}`);
  return index >= 0 ? process.argv[index + 1] : fallback;
}

/** The number after `--name`, or `fallback`. */
export const benchNumber = (name, fallback) => Number(benchOption(name, String(fallback)));

/** The comma-separated numbers after `--name` (`--scales 1,10`), or `fallback`. */
export const benchNumbers = (name, fallback) => benchOption(name, fallback.join(",")).split(",").map(Number);

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** A table cell: the median of `values` and, in brackets, their maximum; "n/a" without values. */
export const medianMaxCell = (values) =>
  values.length === 0 ? "n/a".padStart(20) : `${median(values).toFixed(1).padStart(7)} ms (${Math.max(...values).toFixed(1)})`;

/** @returns {Promise<void>} */
function buildInterface(outDir, apiBaseUrl) {
  return new Promise((resolve, reject) => {
    const child = spawn("npx", ["vite", "build", "--logLevel", "warn", "--outDir", outDir, "--emptyOutDir"], {
      cwd: repoRoot,
      stdio: "inherit",
      env: { ...process.env, VELMORA_API_BASE_URL: apiBaseUrl },
    });
    child.on("exit", (code) => (code === 0 ? resolve() : reject(new Error("The interface build failed."))));
  });
}

/**
 * Runs `bench({ server, origin, browser, dist })` against a freshly built interface
 * served by the stand-in, and cleans everything up afterwards. The stand-in
 * takes a free loopback port unless `apiBase` (a URL) names the address the
 * interface is to be built for; `onServer` sees the server before it listens.
 * `browser` is Playwright's Chromium, or undefined when `withBrowser` is false
 * (a benchmark that drives its own).
 *
 * @param {{ name: string, controls?: boolean, apiBase?: URL, onServer?: (server: ReturnType<typeof createServiceServer>) => void, withBrowser?: boolean }} options
 */
export async function withPageBench({ name, controls = false, apiBase, onServer, withBrowser = true }, bench) {
  const dist = await mkdtemp(path.join(os.tmpdir(), `velmora-bench-${name}-`));
  const server = createServiceServer({ staticDir: dist, controls });
  onServer?.(server);
  let browser;
  try {
    if (apiBase) server.listen(Number(apiBase.port || 80), apiBase.hostname);
    else server.listen(0, "127.0.0.1");
    await once(server, "listening");
    const { port } = /** @type {import("node:net").AddressInfo} */ (server.address());
    const origin = apiBase ? apiBase.origin : `http://127.0.0.1:${port}`;
    console.log(apiBase ? `Building the interface for ${apiBase.href}…` : "Building the interface…");
    await buildInterface(dist, apiBase ? apiBase.href : `${origin}/api/v1`);
    if (withBrowser) browser = await launchBenchBrowser();
    await bench({ server, origin, browser, dist });
  } finally {
    await browser?.close();
    server.close();
    server.closeAllConnections();
    await rm(dist, { recursive: true, force: true });
  }
}

/** Debian's Chromium, headless, as the benchmarks drive it. */
function launchBenchBrowser() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu"],
  });
}

/**
 * Like `withPageBench`, but for interfaces built beforehand (each for the same
 * address, http://127.0.0.1:`port`/api/v1): the stand-in serves a link that
 * `serve(dir)` points at one build or another between runs, so several builds
 * are measured side by side in one run.
 */
export async function withBuildsBench({ name, port, controls = false, withBrowser = true }, bench) {
  const scratch = await mkdtemp(path.join(os.tmpdir(), `velmora-bench-${name}-builds-`));
  const served = path.join(scratch, "served");
  const server = createServiceServer({ staticDir: served, controls });
  let browser;
  try {
    server.listen(port, "127.0.0.1");
    await once(server, "listening");
    if (withBrowser) browser = await launchBenchBrowser();
    const serve = async (dir) => {
      await unlink(served).catch(() => {});
      await symlink(path.resolve(dir), served);
    };
    await bench({ server, origin: `http://127.0.0.1:${port}`, browser, serve });
  } finally {
    await browser?.close();
    server.close();
    server.closeAllConnections();
    await rm(scratch, { recursive: true, force: true });
  }
}

/** `--builds name=DIR,name=DIR` as [name, dir] pairs, or null without the option. */
export function buildsOption() {
  const value = benchOption("builds", null);
  return value === null ? null : value.split(",").map((entry) => entry.split("="));
}

/**
 * A page benchmark over one interface built for it or, with `--builds name=DIR,…`,
 * over builds made beforehand, each for http://127.0.0.1:PORT/api/v1 (PORT from
 * `--port`, else `port`). `bench` gets what `withPageBench` or `withBuildsBench`
 * hands over, with `builds` (the named builds, or null) and `takeTurns(runs,
 * measure)`: `measure(run)` run `runs` times for each build, the builds taking
 * turns run by run (in reverse order every other run) so that a load falls on
 * all of them; the results as [name, results] pairs, the one fresh build named "".
 *
 * @param {{ name: string, port: number, controls?: boolean, withBrowser?: boolean }} options
 */
export function withBenchBuilds({ name, port, controls = false, withBrowser = true }, bench) {
  const builds = buildsOption();
  if (!builds) {
    return withPageBench({ name, controls, withBrowser }, (context) =>
      bench({
        ...context,
        builds,
        takeTurns: async (runs, measure) => {
          const results = [];
          for (let run = 0; run < runs; run += 1) results.push(await measure(run));
          return [["", results]];
        },
      }),
    );
  }
  return withBuildsBench({ name, port: benchNumber("port", port), controls, withBrowser }, (context) =>
    bench({
      ...context,
      builds,
      takeTurns: async (runs, measure) => {
        const results = new Map(builds.map(([build]) => [build, []]));
        for (let run = 0; run < runs; run += 1) {
          for (const [build, dir] of run % 2 === 0 ? builds : [...builds].reverse()) {
            await context.serve(dir);
            results.get(build).push(await measure(run));
          }
        }
        return [...results];
      },
    }),
  );
}

/** Runs a benchmark's `main`, exiting with a failure status when it throws. */
export function runBench(main) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}

/** A request to the stand-in outside the page (its test controls, a sign-in). */
export async function control(origin, method, route, body) {
  const response = await fetch(`${origin}${route}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${route} answered ${response.status}`);
  return response.status === 204 ? null : response.json();
}

/** A fresh access token of the demo customer's owner. */
export async function signIn(origin) {
  const answer = await control(origin, "POST", "/api/v1/auth/login", DEMO_OWNER);
  return answer.access_token;
}

/** In the page, before its own scripts: the session's token stored where the application keeps it. */
export const TOKEN_PROBE = (token) => window.sessionStorage.setItem("project-velmora-token", token);

/**
 * A browser context whose pages open signed in with `token`, with the page's
 * probes installed first: each an init script function, or [function, argument].
 */
export async function signedInContext(browser, origin, token, { viewport = { width: 1400, height: 900 }, probes = [] } = {}) {
  const context = await browser.newContext({ baseURL: origin, viewport });
  await context.addInitScript(TOKEN_PROBE, token);
  for (const probe of probes)
    await (Array.isArray(probe) ? context.addInitScript(probe[0], probe[1]) : context.addInitScript(probe));
  return context;
}

/**
 * In the page: `window.__changedAt`, the frame after the latest change of the
 * document, or of its `main` alone when `mainOnly` (the application shell
 * around a page does not count then). Installed as an init script with its flag.
 */
export const CHANGE_PROBE = (mainOnly) => {
  window.__changedAt = 0;
  const counts = mainOnly
    ? (node) => (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement)?.closest("main") != null
    : () => true;
  new MutationObserver((records) => {
    if (records.some((record) => counts(record.target))) requestAnimationFrame(() => (window.__changedAt = performance.now()));
  }).observe(document, {
    childList: true,
    subtree: true,
    characterData: true,
    attributes: true,
  });
};

/**
 * In the page: `window.__answeredAt`, when the latest answer whose address
 * matches `pattern` (a regular expression's source) was here whole. Installed
 * as an init script with its pattern.
 */
export const ANSWER_PROBE = (pattern) => {
  const watched = new RegExp(pattern);
  const originalFetch = window.fetch.bind(window);
  window.__answeredAt = 0;
  window.fetch = async (input, init) => {
    const response = await originalFetch(input, init);
    if (watched.test(String(input))) {
      await response.clone().arrayBuffer();
      window.__answeredAt = Math.max(window.__answeredAt, performance.now());
    }
    return response;
  };
};

/** In the page: `window.__actedAt`, the moment of the user's latest event of one of `types` ("click", "change", "keydown"). */
export const ACTION_PROBE = (types) => {
  window.__actedAt = 0;
  for (const type of types) document.addEventListener(type, () => (window.__actedAt = performance.now()), { capture: true });
};

/**
 * The opening of a probe run in the shell's page (its WebDriver script, a body
 * of an async function): `changedAt`, the frame after the latest change inside
 * <main>; `waitFor(test)`; `settledAfter(since)`, that frame once a change came
 * after `since` and nothing changed for QUIET_MS since.
 */
export const MAIN_SETTLE_HELPERS = String.raw`
const QUIET_MS = 300;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let changedAt = 0;
const inPage = (node) => (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement)?.closest("main") != null;
new MutationObserver((records) => {
  if (records.some((record) => inPage(record.target))) requestAnimationFrame(() => (changedAt = performance.now()));
}).observe(document, { childList: true, subtree: true, characterData: true, attributes: true });
async function waitFor(test) {
  const deadline = performance.now() + 60000;
  while (!test()) {
    if (performance.now() > deadline) throw new Error("timed out");
    await sleep(10);
  }
}
const settledAfter = async (since) => {
  await waitFor(() => changedAt > since && performance.now() - changedAt >= QUIET_MS);
  return changedAt;
};
`;

/** The frame time of the last change, once nothing changed for `quietMs`. */
export async function settledAt(page, quietMs = 300) {
  for (;;) {
    const { changedAt, now } = await page.evaluate(() => ({ changedAt: window.__changedAt, now: performance.now() }));
    if (now - changedAt >= quietMs) return changedAt;
    await page.waitForTimeout(50);
  }
}

/** Until the page's own reads are done and nothing has changed for a while. */
export async function waitUntilSettled(page) {
  await page.waitForLoadState("networkidle");
  await settledAt(page);
}

// In the page: whether its `main` shows one of its "Loading …" lines, as the user reads them.
const showsLoading = (shown = true) =>
  /Loading/.test(/** @type {HTMLElement | null} */ (document.querySelector("main"))?.innerText ?? "") === shown;

/**
 * Until the page shows none of its "Loading …" lines and has settled: after an
 * open within the application, where a long list can take longer to come than
 * the quiet of `settledAt`, with the page unchanged meanwhile.
 */
export async function waitUntilLoaded(page) {
  do {
    await page.waitForFunction(showsLoading, false, { polling: 50, timeout: 120_000 });
    await waitUntilSettled(page);
  } while (await page.evaluate(showsLoading));
}

/**
 * A new tab of `context` on `address`, once `linkSelector` is drawn, the page's
 * own reads are done and nothing has changed for a while: the moment a user
 * would follow the link.
 */
export async function settledPageWithLink(context, address, linkSelector) {
  const page = await context.newPage();
  await page.goto(address);
  await page.locator(linkSelector).first().waitFor();
  await waitUntilSettled(page);
  return page;
}

/** Back in the tab's history once the page has settled, until `address` (a path) has settled in turn. */
export async function settledAfterBack(page, address) {
  await waitUntilSettled(page);
  await page.goBack();
  await page.waitForURL((url) => url.pathname === address);
  await waitUntilSettled(page);
}

/** Clicks the first element matching `selector` from a script in the page; the page's clock at the click. */
export function clickInPage(page, selector) {
  return page.evaluate((target) => {
    const at = performance.now();
    /** @type {HTMLElement} */ (document.querySelector(target)).click();
    return at;
  }, selector);
}
