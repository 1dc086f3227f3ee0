// One traced open of a page, summarised as the main thread's long tasks (what
// each one ran: parsing the document, compiling or running a module, a timer,
// an answer, styles and layout) beside the page's own marks and the start of
// its reads and code, all since the navigation began (or, for a page opened
// from inside the application, since the click on its link), up to the moment
// the page counts as shown.
import { readFile, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { benchNumber, buildsOption, runBench, settledPageWithLink, withBuildsBench } from "./pageBench.mjs";

const CLICK_MARK = "bench-click";

const TRACE_CATEGORIES = [
  "toplevel",
  "v8.execute",
  "devtools.timeline",
  "disabled-by-default-devtools.timeline",
  "v8",
  "blink",
  "blink.user_timing",
  "loading",
];

/** What a task ran, by the names of the events inside it that took longest. */
function describe(children) {
  const byName = new Map();
  for (const event of children) {
    const url = event.args?.data?.url ?? event.args?.data?.fileName ?? event.args?.fileName ?? "";
    const name = `${event.name}${url ? ` ${path.basename(String(url)).slice(0, 40)}` : ""}`;
    byName.set(name, (byName.get(name) ?? 0) + (event.dur ?? 0) / 1000);
  }
  return [...byName.entries()]
    .sort((a, b) => b[1] - a[1])
    .slice(0, 4)
    .map(([name, ms]) => `${name} ${ms.toFixed(0)}`)
    .join(", ");
}

/**
 * Opens `address` in a new tab of `context` with tracing on, until `shownAt`
 * (run in the page on every frame) returns the moment it counts as shown. With
 * `link`, the tab first settles on `address` and the tracing starts there: the
 * open traced is the click on `link`, and every time is taken from the click.
 */
async function traceOpen(browser, context, tracePath, { address, link, shownAt }) {
  const page = link ? await settledPageWithLink(context, address, link) : await context.newPage();
  await browser.startTracing(page, { path: tracePath, categories: TRACE_CATEGORIES });
  let since = 0;
  if (link) {
    // The mark the trace is read from and the click, in one script.
    since = await page.evaluate(
      ([target, mark]) => {
        const at = performance.mark(mark).startTime;
        /** @type {HTMLElement} */ (document.querySelector(target)).click();
        return at;
      },
      [link, CLICK_MARK],
    );
  } else {
    await page.goto(address);
  }
  const shown = await (await page.waitForFunction(shownAt, null, { polling: "raf", timeout: 300_000 })).jsonValue();
  const marks = await page.evaluate(
    (after) =>
      performance
        .getEntriesByType("mark")
        .filter((mark) => mark.startTime >= after)
        .map((mark) => ({ name: mark.name, at: mark.startTime - after })),
    since,
  );
  const reads = await page.evaluate(
    (after) =>
      /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource"))
        .filter((entry) => entry.startTime >= after && (entry.name.includes("/api/v1/") || entry.name.includes("/app-assets/")))
        .map((entry) => ({
          name: entry.name.replace(location.origin, ""),
          start: entry.startTime - after,
          end: entry.responseEnd - after,
        })),
    since,
  );
  await browser.stopTracing();
  return { shown: shown - since, marks, reads, fromClick: Boolean(link) };
}

async function summarise(tracePath, { shown, marks, reads, fromClick }, { minTaskMs, shownLabel }) {
  const { traceEvents } = JSON.parse(await readFile(tracePath, "utf8"));
  const mainThreads = new Set(
    traceEvents
      .filter((event) => event.name === "thread_name" && event.args?.name === "CrRendererMain")
      .map((event) => `${event.pid}:${event.tid}`),
  );
  const startName = fromClick ? CLICK_MARK : "navigationStart";
  const start = traceEvents.find((event) => event.name === startName && mainThreads.has(`${event.pid}:${event.tid}`));
  if (!start) throw new Error(`no ${startName} in the trace`);
  const thread = `${start.pid}:${start.tid}`;
  const onMain = traceEvents.filter((event) => `${event.pid}:${event.tid}` === thread && event.ph === "X");
  const since = (ts) => (ts - start.ts) / 1000;
  // A task under way at the start (the click's own) counts from its beginning.
  const tasks = onMain.filter((event) => event.name === "RunTask" && since(event.ts + event.dur) > 0 && since(event.ts) <= shown);
  let busy = 0;
  const lines = [];
  for (const task of tasks) {
    const ms = task.dur / 1000;
    busy += ms;
    if (ms < minTaskMs) continue;
    const inside = onMain.filter((event) => event !== task && event.ts >= task.ts && event.ts + event.dur <= task.ts + task.dur);
    lines.push({ at: since(task.ts), text: `task ${ms.toFixed(0).padStart(5)} ms: ${describe(inside)}` });
  }
  for (const mark of marks) lines.push({ at: mark.at, text: `mark ${mark.name}` });
  for (const read of reads) lines.push({ at: read.start, text: `read ${read.name.slice(0, 70)} → ${read.end.toFixed(0)}` });
  lines.sort((a, b) => a.at - b.at);
  for (const line of lines) console.log(`  ${line.at.toFixed(0).padStart(6)} ms  ${line.text}`);
  console.log(`  ${shownLabel} at ${shown.toFixed(0)} ms; the main thread busy ${busy.toFixed(0)} ms of it`);
}

/**
 * Traces one open of `address` in `context` (closed afterwards) and prints its
 * timeline under `title`; `shownAt` runs in the page and returns
 * performance.now() once the page counts as shown, 0 before. With `link`, the
 * open traced is a click on `link` once the tab has settled on `address`.
 *
 * @param {import("playwright-core").Browser} browser
 * @param {import("playwright-core").BrowserContext} context
 * @param {{ name: string, title: string, address: string, link?: string, shownAt: () => number, shownLabel: string, minTaskMs: number }} options
 */
export async function printOpenTimeline(browser, context, { name, title, address, link, shownAt, shownLabel, minTaskMs }) {
  const tracePath = path.join(os.tmpdir(), `velmora-timeline-${process.pid}-${name}.json`);
  try {
    const figures = await traceOpen(browser, context, tracePath, { address, link, shownAt }).finally(() => context.close());
    const load = os
      .loadavg()
      .map((value) => value.toFixed(1))
      .join(" ");
    console.log(`\n${name}: ${title}; load ${load}`);
    await summarise(tracePath, figures, { minTaskMs, shownLabel });
  } finally {
    await rm(tracePath, { force: true });
  }
}

/**
 * A timeline benchmark: for each build of the required `--builds name=DIR,…`
 * (each built for http://127.0.0.1:PORT/api/v1, PORT from --port, else
 * `port`), in turn, `prepare(origin, browser)` readies the stand-in's data and
 * answers the browser context to open in, and one traced open (`open`, as for
 * `printOpenTimeline`) is printed, its tasks from --min-task ms (`minTaskMs`).
 *
 * @param {{ name: string, port: number, minTaskMs: number, prepare: (origin: string, browser: import("playwright-core").Browser) => Promise<import("playwright-core").BrowserContext>, open: { title: string, address: string, link?: string, shownAt: () => number, shownLabel: string } }} options
 */
export function runOpenTimelines({ name, port, minTaskMs, prepare, open }) {
  runBench(async () => {
    const builds = buildsOption();
    if (!builds) throw new Error("--builds name=DIR[,name=DIR] is required");
    await withBuildsBench({ name, port: benchNumber("port", port), controls: true }, async ({ origin, browser, serve }) => {
      for (const [build, dir] of builds) {
        await serve(dir);
        const context = await prepare(origin, browser);
        await printOpenTimeline(browser, context, { name: build, minTaskMs: benchNumber("min-task", minTaskMs), ...open });
      }
    });
  });
}
