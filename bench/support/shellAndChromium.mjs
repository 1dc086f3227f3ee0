// A page benchmark measured the same way in Debian's Chromium and in the
// desktop shell (the real executable through WebKitWebDriver): one probe, the
// body of an async function that runs inside the signed-in page, opens its
// page through the navigation link and returns its figures with `drawnAt`,
// the wall-clock instant of the first drawn list. The draw time counts from
// the moment the stand-in finished sending the list answer, so both runtimes'
// transports (fetch, the shell's native HTTP facility) count alike.
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { launchDesktopShellWithRetry } from "../../e2e/support/desktopShell.mjs";
import { CHANGE_PROBE, control, DEMO_OWNER as OWNER, median, settledPageWithLink, signedInContext } from "./pageBench.mjs";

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
export async function probeInSettledShell({ from, link, probe, args = [], name = "page" }) {
  const dataHome = await mkdtemp(path.join(os.tmpdir(), `velmora-bench-${name}-`));
  const { shell } = await launchDesktopShellWithRetry(async () => ({ dataHome }));
  try {
    await shell.signIn(OWNER);
    await shell.run(`window.__beforeReload = true; setTimeout(() => location.assign(args[0])); return true;`, from);
    await shell.waitFor(`return !window.__beforeReload && document.querySelector(${JSON.stringify(link)}) !== null;`, {
      timeoutMs: 60_000,
      message: `${link} on ${from}`,
    });
    return await shell.run(probe, ...args);
  } finally {
    await shell.close();
    await rm(dataHome, { recursive: true, force: true });
  }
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
export async function probeShellsBesideChromium({ builds, browser, origin, token, from, link, probe, args, runs, name }) {
  const inShell = (executable) => {
    if (executable) process.env.VELMORA_E2E_DESKTOP_EXE = path.resolve(executable);
    return probeInSettledShell({ from, link, probe, args, name });
  };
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

/** Notes when the stand-in finished sending each GET answer whose path matches `pattern`. */
export function listAnswerLog(pattern) {
  const answers = [];
  return {
    answers,
    onServer: (server) =>
      server.on("request", (req, res) => {
        if (req.method === "GET" && pattern.test(req.url)) res.on("finish", () => answers.push(Date.now()));
      }),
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
export async function probeInDesktopShell({ link, probe, name = "page", account = OWNER, ready = `a[href="${link}"]` }) {
  const dataHome = await mkdtemp(path.join(os.tmpdir(), `velmora-bench-${name}-`));
  const { shell } = await launchDesktopShellWithRetry(async () => ({ dataHome }));
  try {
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
  } finally {
    await shell.close();
    await rm(dataHome, { recursive: true, force: true });
  }
}

/** `measure` run `runs` times after `prepare`; the first run's figures with the median of each of `keys`. */
export async function medianOfRuns({ runs, prepare, measure, keys }) {
  const results = [];
  for (let run = 0; run < runs; run += 1) {
    await prepare();
    results.push(await measure());
  }
  const picked = {};
  for (const key of keys) {
    const values = results.map((result) => result[key]).filter((value) => value !== null && value !== undefined);
    picked[key] = values.length > 0 ? median(values) : null;
  }
  return { ...results[0], ...picked };
}
