// Where the leads page's first open spends its time on the page's main thread:
// one open of /app/leads by a signed-in browser at 5,400 leads (1×) or ten
// times that, recorded with Chromium's tracing, summarised as the main
// thread's long tasks (what each one ran) beside the page's own marks and its
// reads, all since the navigation began, up to the first lead card.
//
//   node bench/leads/timeline.mjs --port 8964 --builds after=DIR [--scale 1] [--min-task 10]
//
// Each build is measured once, in turn. A measurement, not a test.
import { readFile, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { benchOption, buildsOption, runBench, signedInContext, withBuildsBench } from "../support/pageBench.mjs";
import { prepare } from "./calendarSyncSetup.mjs";

const MIN_TASK_MS = Number(benchOption("min-task", "10"));
const LEADS = 5400 * Number(benchOption("scale", "1"));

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

async function measure(browser, origin, token, tracePath) {
  const context = await signedInContext(browser, origin, token);
  try {
    const page = await context.newPage();
    await browser.startTracing(page, {
      path: tracePath,
      categories: [
        "toplevel",
        "v8.execute",
        "devtools.timeline",
        "disabled-by-default-devtools.timeline",
        "v8",
        "blink",
        "blink.user_timing",
        "loading",
      ],
    });
    await page.goto("/app/leads");
    const shown = await (
      await page.waitForFunction(() => (document.querySelector("article[data-lead-id]") ? performance.now() : 0), null, {
        polling: "raf",
        timeout: 300_000,
      })
    ).jsonValue();
    const marks = await page.evaluate(() =>
      performance.getEntriesByType("mark").map((mark) => ({ name: mark.name, at: mark.startTime })),
    );
    const reads = await page.evaluate(() =>
      /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource"))
        .filter((entry) => entry.name.includes("/api/v1/") || entry.name.includes("/app-assets/"))
        .map((entry) => ({ name: entry.name.replace(location.origin, ""), start: entry.startTime, end: entry.responseEnd })),
    );
    await browser.stopTracing();
    return { shown, marks, reads };
  } finally {
    await context.close();
  }
}

async function summarise(tracePath, { shown, marks, reads }) {
  const { traceEvents } = JSON.parse(await readFile(tracePath, "utf8"));
  const mainThreads = new Set(
    traceEvents
      .filter((event) => event.name === "thread_name" && event.args?.name === "CrRendererMain")
      .map((event) => `${event.pid}:${event.tid}`),
  );
  const start = traceEvents.find((event) => event.name === "navigationStart" && mainThreads.has(`${event.pid}:${event.tid}`));
  if (!start) throw new Error("no navigationStart in the trace");
  const thread = `${start.pid}:${start.tid}`;
  const onMain = traceEvents.filter((event) => `${event.pid}:${event.tid}` === thread && event.ph === "X");
  const since = (ts) => (ts - start.ts) / 1000;
  const tasks = onMain.filter((event) => event.name === "RunTask" && since(event.ts) >= 0 && since(event.ts) <= shown);
  let busy = 0;
  const lines = [];
  for (const task of tasks) {
    const ms = task.dur / 1000;
    busy += ms;
    if (ms < MIN_TASK_MS) continue;
    const inside = onMain.filter((event) => event !== task && event.ts >= task.ts && event.ts + event.dur <= task.ts + task.dur);
    lines.push({ at: since(task.ts), text: `task ${ms.toFixed(0).padStart(5)} ms: ${describe(inside)}` });
  }
  for (const mark of marks) lines.push({ at: mark.at, text: `mark ${mark.name}` });
  for (const read of reads) lines.push({ at: read.start, text: `read ${read.name.slice(0, 70)} → ${read.end.toFixed(0)}` });
  lines.sort((a, b) => a.at - b.at);
  for (const line of lines) console.log(`  ${line.at.toFixed(0).padStart(6)} ms  ${line.text}`);
  console.log(`  first lead card at ${shown.toFixed(0)} ms; the main thread busy ${busy.toFixed(0)} ms of it`);
}

async function main() {
  const builds = buildsOption();
  if (!builds) throw new Error("--builds name=DIR[,name=DIR] is required");
  await withBuildsBench(
    { name: "leads-timeline", port: Number(benchOption("port", "8964")), controls: true },
    async ({ origin, browser, serve }) => {
      for (const [name, dir] of builds) {
        await serve(dir);
        const token = await prepare(origin, LEADS);
        const tracePath = path.join(os.tmpdir(), `velmora-leads-timeline-${process.pid}-${name}.json`);
        try {
          const figures = await measure(browser, origin, token, tracePath);
          const load = os
            .loadavg()
            .map((value) => value.toFixed(1))
            .join(" ");
          console.log(`\n${name}: /app/leads with ${LEADS} leads; load ${load}`);
          await summarise(tracePath, figures);
        } finally {
          await rm(tracePath, { force: true });
        }
      }
    },
  );
}

runBench(main);
