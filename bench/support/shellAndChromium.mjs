// A page benchmark measured the same way in Debian's Chromium and in the
// desktop shell (the real executable through WebKitWebDriver): one probe, the
// body of an async function that runs inside the signed-in page, opens its
// page through the navigation link and returns its figures with `drawnAt`,
// the wall-clock instant of the first drawn list. The draw time counts from
// the moment the stand-in finished sending the list answer, so both runtimes'
// transports (fetch, the shell's native HTTP facility) count alike.
import { desktopExecutable } from "../../e2e/support/desktopShell.mjs";
import { growBusiness } from "./businessGrowth.mjs";
import { requireDesktopBuild, withDesktopShell } from "./desktopBench.mjs";
import {
  CHANGE_PROBE,
  benchNumber,
  benchNumbers,
  benchOption,
  buildsOption,
  control,
  DEMO_OWNER as OWNER,
  median,
  runBench,
  settledPageWithLink,
  signIn,
  signedInContext,
  withBuildsBench,
  withPageBench,
} from "./pageBench.mjs";

/**
 * The start of every probe: `sleep`, `median`, `waitFor(test)`,
 * `settledAfter(since)`, the frame of the last change of the document after
 * `since` once nothing changed for QUIET_MS, `quiet()`, which waits until
 * the page has not changed for QUIET_MS, and `loaded()`, which also waits until
 * the page shows none of its "Loading …" lines: a long list can take longer
 * than QUIET_MS to come, with the page unchanged meanwhile.
 */
export const PROBE_HELPERS = String.raw`
const QUIET_MS = 250;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
let changedAt = 0;
new MutationObserver(() => requestAnimationFrame(() => (changedAt = performance.now()))).observe(document, {
  childList: true, subtree: true, characterData: true, attributes: true,
});

async function waitFor(test) {
  const deadline = performance.now() + 60000;
  while (!test()) {
    if (performance.now() > deadline) throw new Error("timed out");
    await sleep(10);
  }
}

async function settledAfter(since) {
  await waitFor(() => changedAt > since && performance.now() - changedAt >= QUIET_MS);
  return changedAt;
}

async function quiet() {
  const since = performance.now();
  await sleep(QUIET_MS);
  if (changedAt > since) await settledAfter(since);
}

const loading = () => /Loading/.test(document.querySelector("main")?.innerText ?? "");

async function loaded() {
  do {
    await waitFor(() => !loading());
    await quiet();
  } while (loading());
}
`;

/**
 * A fresh shell, signed in as the demo owner and loaded afresh on `from` (signed
 * in, it lands on the dashboard, which reads lists of its own), runs `probe`
 * with `args` once `link` is drawn.
 */
export function probeInSettledShell({ from, link, probe, args = [], name = "page" }, executable = null) {
  return withDesktopShell(
    name,
    async (shell) => {
      await shell.signIn(OWNER);
      await shell.run(`window.__beforeReload = true; setTimeout(() => location.assign(args[0])); return true;`, from);
      await shell.waitFor(`return !window.__beforeReload && document.querySelector(${JSON.stringify(link)}) !== null;`, {
        timeoutMs: 60_000,
        message: `${link} on ${from}`,
      });
      return await shell.run(probe, ...args);
    },
    executable,
  );
}

/**
 * `probe` run with `args` `runs` times in each named shell build (its executable,
 * or null for the one the end-to-end helpers find), signed in and settled on
 * `from` (`probeInSettledShell`), and in a fresh Chromium tab of `browser`
 * settled on `from` with `token`, the runtimes taking turns run by run (in
 * reverse order every other run). The results, or the errors, by runtime name.
 *
 * @param {{ builds: Array<[string, string | null]>, browser: import("playwright-core").Browser, origin: string, token: string, from: string, link: string, probe: string, args: unknown[], runs: number, name: string }} options
 */
async function probeShellsBesideChromium({ builds, browser, origin, token, from, link, probe, args, runs, name }) {
  const inShell = (executable) => probeInSettledShell({ from, link, probe, args, name }, executable);
  const inChromium = async () => {
    const context = await signedInContext(browser, origin, token, { probes: [[CHANGE_PROBE, false]] });
    try {
      const page = await settledPageWithLink(context, from, link);
      return await page.evaluate(`(async () => { const args = ${JSON.stringify(args)}; ${probe} })()`);
    } finally {
      await context.close();
    }
  };
  /** @type {Array<[string, () => Promise<unknown>]>} */
  const runtimes = [
    ...builds.map(([build, executable]) => /** @type {[string, () => Promise<unknown>]} */ ([build, () => inShell(executable)])),
    ["Chromium", inChromium],
  ];
  /** @type {Map<string, unknown[]>} */
  const results = new Map(runtimes.map(([runtime]) => [runtime, []]));
  for (let run = 0; run < runs; run += 1) {
    for (const [runtime, take] of run % 2 === 0 ? runtimes : [...runtimes].reverse())
      results.get(runtime).push(await take().catch((error) => error));
  }
  return results;
}

/**
 * One line of a runtime's runs: `format(at)`, where `at(key)` is the median of a
 * figure over the runs that did not fail, and how many failed.
 *
 * @param {unknown[]} runs results, or errors
 * @param {(at: (key: string) => number) => string} format
 */
export function runsLine(runs, format) {
  const done = /** @type {Array<Record<string, number>>} */ (runs.filter((run) => !(run instanceof Error)));
  const failed = runs.length - done.length;
  if (done.length === 0)
    return `failed: ${String(/** @type {Error} */ (runs[0]).message)
      .split("\n")[0]
      .slice(0, 80)}`;
  return format((key) => median(done.map((run) => run[key]))) + (failed ? ` (${failed} failed)` : "");
}

/**
 * A benchmark of pages opened by their sidebar link from /app/settings, in the
 * shell beside Chromium, at each scale of the grown business. It reads --runs
 * (3), --scales (1,10), --pages (`pages`), --dist (dist-windows: the interface
 * the stand-in serves Chromium) and --builds name=EXE,… (without it, the shell
 * the end-to-end helpers find); the stand-in listens at VELMORA_API_BASE_URL.
 * For each page, `probe` runs with `argsOf(link)` in every runtime, the
 * runtimes taking turns run by run, and `line(runs)` prints each one's figures.
 *
 * @param {{ name: string, pages: string, heading: (scale: number, runs: number) => string, probe: string, argsOf: (link: string) => unknown[], line: (runs: unknown[]) => string }} options
 */
export function runPagesInShellsAndChromium({ name, pages, heading, probe, argsOf, line }) {
  const runs = benchNumber("runs", 3);
  const scales = benchNumbers("scales", [1, 10]);
  const addresses = benchOption("pages", pages).split(",");
  const dist = benchOption("dist", "dist-windows");
  /** @type {Array<[string, string | null]>} */
  const builds = buildsOption() ?? [["shell", null]];
  const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:19461/api/v1");
  runBench(async () => {
    if (builds.every(([, executable]) => !executable)) requireDesktopBuild();
    await withBuildsBench({ name, port: Number(apiBase.port), controls: true }, async ({ server, origin, browser, serve }) => {
      await serve(dist);
      for (const scale of scales) {
        await growBusiness(origin, server.store, scale);
        const token = await signIn(origin);
        console.log(`\n${heading(scale, runs)}`);
        for (const address of addresses) {
          const link = `nav a[href="${address}"]`;
          const results = await probeShellsBesideChromium({
            builds,
            browser,
            origin,
            token,
            from: "/app/settings",
            link,
            probe,
            args: argsOf(link),
            runs,
            name,
          });
          for (const [runtime, figures] of results) console.log(`  ${address.padEnd(22)} ${runtime.padEnd(10)} ${line(figures)}`);
        }
      }
    });
  });
}

/** Notes when the stand-in finished sending each GET answer whose path matches `pattern`. */
export function listAnswerLog(pattern) {
  const answers = [];
  /** @param {import("node:http").IncomingMessage} req @param {import("node:http").ServerResponse} res */
  const onRequest = (req, res) => {
    if (req.method === "GET" && pattern.test(req.url ?? "")) res.on("finish", () => answers.push(Date.now()));
  };
  return {
    answers,
    onRequest,
    onServer: (server) => server.on("request", onRequest),
    /** The latest answer sent at or before `at` (ms since the epoch), or undefined. */
    answeredBefore: (at) => answers.filter((answered) => answered <= at).at(-1),
    /** The figures with `draw`: from the end of the list answer before the drawn list to its last frame. */
    withDraw(result) {
      const answeredAt = answers.find((at) => at <= result.drawnAt && at >= result.drawnAt - 60_000);
      // Under a heavy load the stand-in can note the end of its answer after the page drew it; no figure then.
      return { ...result, draw: answeredAt === undefined ? null : result.drawnAt - answeredAt };
    },
  };
}

/**
 * A page to probe: `link` opens it from the start page, where `ready` (a selector,
 * by default the link) shows once the start page is drawn; `account` signs in
 * (the demo owner unless given) and `start` is where Chromium opens (/app).
 *
 * @typedef {{ link: string, probe: string, name?: string, account?: { email: string, password: string }, start?: string, ready?: string }} ProbedPage
 */

/**
 * Runs the probe in a fresh signed-in Chromium page that starts on `start`.
 *
 * @param {import("playwright-core").Browser} browser
 * @param {string} serviceUrl
 * @param {ProbedPage} page
 */
export async function probeInChromium(
  browser,
  serviceUrl,
  { link, probe, account = OWNER, start = "/app", ready = `a[href="${link}"]` },
) {
  const { access_token: token } = await control(serviceUrl, "POST", "/api/v1/auth/login", account);
  const context = await signedInContext(browser, serviceUrl, token);
  const page = await context.newPage();
  await page.goto(start);
  await page.locator(ready).first().waitFor();
  try {
    return await page.evaluate(`(async () => { ${probe} })()`);
  } finally {
    await context.close();
  }
}

/**
 * Runs the probe in the desktop shell after its native password sign-in.
 *
 * @param {ProbedPage} page
 */
export function probeInDesktopShell({ link, probe, name = "page", account = OWNER, ready = `a[href="${link}"]` }) {
  return withDesktopShell(name, async (shell) => {
    await shell.waitFor(`return document.querySelector("input[name=email]") !== null;`, {
      timeoutMs: 30000,
      message: "the sign-in page",
    });
    // The native password sign-in; the page then takes the session and opens the account's home by itself.
    await shell.run(
      `await window.__VELMORA_IPC__.invoke("sign_in_windows", { email: args[0], password: args[1] }); return true;`,
      account.email,
      account.password,
    );
    await shell.waitFor(`return document.querySelector(${JSON.stringify(ready)}) !== null;`, {
      timeoutMs: 30000,
      message: "the application shell",
    });
    return await shell.run(probe);
  });
}

/** A figure in ms, right-aligned to `width`; "n/a" without one. */
export const msCell = (value, width) =>
  (value === null || value === undefined ? "n/a" : `${value.toFixed(1)} ms`).padStart(width);

/**
 * A list page as the stand-in serves it, its seed (the yardstick) beside the seed
 * grown by --grow records (`grow` by default) through `growRoute`: in Chromium
 * and, when a desktop build for the same API address is at hand, in the shell.
 * The stand-in listens at VELMORA_API_BASE_URL (port `port` by default) and
 * serves an interface built for it. Each size is measured --runs times (3) on
 * fresh data by `probe`, which opens the page at `link`; the draw counts from
 * the end of the answer whose path matches `answered`. Each row of figures (the
 * medians of `keys`) is printed by `row(where, grown, figures)` under `header`.
 *
 * @param {{ name: string, title: string, link: string, probe: string, answered: RegExp, growRoute: string, grow: number, port: number, keys: string[], header: string, row: (where: string, grown: number, figures: Record<string, any>) => string }} options
 */
export function runGrownListInShellAndChromium({ name, title, link, probe, answered, growRoute, grow, port, keys, header, row }) {
  const grown = benchNumber("grow", grow);
  const runs = benchNumber("runs", 3);
  const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? `http://127.0.0.1:${port}/api/v1`);
  const answers = listAnswerLog(answered);
  const page = { link, probe, name };
  const measureAt = (measure, count) =>
    medianOfRuns({
      runs,
      prepare: async () => {
        await control(apiBase.origin, "POST", "/__control/reset");
        if (count > 0) await control(apiBase.origin, "POST", growRoute, { count });
        answers.answers.length = 0;
      },
      measure: async () => answers.withDraw(await measure()),
      keys,
    });
  runBench(() =>
    withPageBench({ name: `${name}-dist`, controls: true, apiBase, onServer: answers.onServer }, async ({ browser }) => {
      console.log(`\n${title}, median of ${runs} runs; the seed is the yardstick for the grown one`);
      console.log(header);
      for (const count of [0, grown])
        console.log(row("Chromium", count, await measureAt(() => probeInChromium(browser, apiBase.origin, page), count)));
      if (!desktopExecutable()) {
        console.log("No desktop build (build/desktop/src/velmora): the desktop shell is left out.");
      } else {
        for (const count of [0, grown]) {
          try {
            console.log(row("desktop shell", count, await measureAt(() => probeInDesktopShell(page), count)));
          } catch (error) {
            console.log(`desktop shell  | not measured: ${error.message.split("\n")[0]}`);
          }
        }
      }
      console.log(`target with ${grown} more: every time ≤ 300 ms`);
    }),
  );
}

/** `measure` run `runs` times after `prepare`; the first run's figures with the median of each of `keys`. */
export async function medianOfRuns({ runs, prepare, measure, keys }) {
  const results = [];
  for (let run = 0; run < runs; run += 1) {
    await prepare();
    results.push(await measure());
  }
  return mediansOf(results, keys);
}

/** The first result's figures with the median of each of `keys` over `results` (null where none has it). */
export function mediansOf(results, keys) {
  const picked = {};
  for (const key of keys) {
    const values = results.map((result) => result[key]).filter((value) => value !== null && value !== undefined);
    picked[key] = values.length > 0 ? median(values) : null;
  }
  return { ...results[0], ...picked };
}
