// Dashboard benchmark: the time from navigating to /app until every visible
// widget shows its figures (each shared and own read answered and drawn, no
// loading text left), with the seed (the yardstick) and with the load grown
// through the stand-in's test routes: 2,000 projects holding 10,000 items in the
// primary business, 1,000 leads, 500 command-center items and 300 equipment
// reservations. The stand-in's answer times of the same page load are reported
// apart, and so is the time since the first widget read (the application's own
// start before it is the same for every page).
// Measured in Debian's Chromium against a private stand-in.
//
//   node bench/dashboard/run.mjs [--runs 3] [--projects 2000] [--project-items 10000]
//        [--leads 1000] [--items 500] [--reservations 300] [--trace] [--first-visit] [--data-alone]
//
// Two builds side by side, alternating run by run (each built beforehand for the
// same address, e.g. VELMORA_API_BASE_URL=http://127.0.0.1:8962/api/v1 npx vite build --outDir DIR):
//
//   node bench/dashboard/run.mjs --port 8962 --builds before=DIR_A,after=DIR_B [--runs 5]
//
// `--trace` prints, for the last grown run, each read's start and end since the
// navigation began. The measured load is the second one of a signed-in browser,
// as in desktop.mjs (the Overview shown once after signing in, then /app loaded
// afresh); `--first-visit` measures the first one of an empty browser profile
// instead. `--data-alone` adds, after each Overview run, the floor: a
// page without the application that asks for the same reads at its first script
// and parses the answers (see dataAlonePage.mjs), on freshly reset data.
// A measurement, not a test.
import { rm } from "node:fs/promises";
import os from "node:os";
import {
  benchOption,
  buildsOption,
  control,
  median,
  runBench,
  signIn,
  signedInContext,
  withPageBench,
  withBuildsBench,
} from "../support/pageBench.mjs";
import { FIGURES_TIMEOUT_MS, dataAloneFolder, measureDataAlone, writeDataAlonePage } from "./dataAlonePage.mjs";

const RUNS = Number(benchOption("runs", "3"));
const LOAD = {
  projects: Number(benchOption("projects", "2000")),
  projectItems: Number(benchOption("project-items", "10000")),
  leads: Number(benchOption("leads", "1000")),
  items: Number(benchOption("items", "500")),
  reservations: Number(benchOption("reservations", "300")),
};
const TRACE = process.argv.includes("--trace");
const DATA_ALONE = process.argv.includes("--data-alone");
const FIRST_VISIT = process.argv.includes("--first-visit");
const DATA_ALONE_LABEL = "data alone";
const TARGET_MS = 1000;
export const READS = [
  "/intelligence",
  "/calendar/agenda",
  "/calendar/equipment-reservations",
  "/command-center/items",
  "/field-notes/projects",
  "/field-notes",
  "/leads",
  "/overview/employees",
  "/overview/reports",
];

/** Resets the stand-in and, when `grown`, adds the load to the demo customer. */
export async function prepareDashboardData(origin, grown) {
  await control(origin, "POST", "/__control/reset");
  if (!grown) return;
  await control(origin, "POST", "/api/v1/__test__/projects/grow", { count: LOAD.projects, items: LOAD.projectItems });
  await control(origin, "POST", "/api/v1/__test__/leads/grow", { count: LOAD.leads });
  await control(origin, "POST", "/api/v1/__test__/command-center/grow", { count: LOAD.items });
  await control(origin, "POST", "/api/v1/__test__/calendar/equipment-reservations/grow", { count: LOAD.reservations });
}

export const LOAD_LABEL = `+${LOAD.projects} projects (${LOAD.projectItems} items), +${LOAD.leads} leads, +${LOAD.items} cc items, +${LOAD.reservations} reservations`;

/**
 * One load of /app. As the shell's benchmark does, the Overview is first shown
 * once after signing in and the measured load is the next one, in the browser
 * as that visit left it; with `--first-visit` the measured load is the first
 * one of an empty browser profile: a fresh browser process, as after a browser
 * is started again with a remembered sign-in.
 */
async function measure(browser, origin) {
  const context = await signedInContext(browser, origin, await signIn(origin));
  try {
    const page = await context.newPage();
    if (!FIRST_VISIT) {
      await page.goto("/app");
      await figuresOf(page);
    }
    await page.goto("/app");
    return await figuresOf(page);
  } finally {
    await context.close();
  }
}

/**
 * In the page: once every widget shows its figures and each of `reads` has been
 * asked for, the times since the document's navigation; null before.
 */
export function overviewFiguresInPage(reads) {
  const grid = document.querySelector("[data-dashboard-grid]");
  if (!grid || grid.querySelectorAll("article").length === 0 || /Loading/.test(grid.textContent)) return null;
  const entries = /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource")).filter((entry) =>
    entry.name.includes("/api/v1/"),
  );
  const pathOf = (entry) => new URL(entry.name).pathname.replace(/^\/api\/v1/, "");
  if (!reads.every((read) => entries.some((entry) => pathOf(entry) === read))) return null;
  const answers = entries.filter((entry) => reads.includes(pathOf(entry)));
  const shown = performance.now();
  return {
    shown,
    sinceFirstRead: shown - Math.min(...answers.map((entry) => entry.startTime)),
    slowestAnswer: Math.max(...answers.map((entry) => entry.responseEnd - entry.requestStart)),
    widgets: grid.querySelectorAll("article").length,
    trace: /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource"))
      .filter((entry) => entry.startTime <= shown)
      .map((entry) => ({
        name: entry.name.replace(location.origin, ""),
        start: entry.startTime,
        server: entry.responseStart - entry.requestStart,
        end: entry.responseEnd,
        size: entry.encodedBodySize,
      })),
  };
}

/** Waits for every widget's figures and answers the times since the document's navigation. */
async function figuresOf(page) {
  const figures = await page.waitForFunction(overviewFiguresInPage, READS, { polling: "raf", timeout: FIGURES_TIMEOUT_MS });
  return await figures.jsonValue();
}

/** The reads among the Overview's `trace` that a floor asks for again: same-origin paths with their queries. */
export function floorReadsOf(overview, origin) {
  return overview.trace
    .map((entry) => entry.name)
    .filter((name) => READS.includes(new URL(name, origin).pathname.replace(/^\/api\/v1/, "")));
}

/** The floor for the reads an Overview measurement asked for, on the same data freshly reset, loaded as the Overview is. */
async function measureDataAloneAfter(browser, origin, grown, overview) {
  const reads = floorReadsOf(overview, origin);
  await prepareDashboardData(origin, grown);
  const context = await signedInContext(browser, origin, await signIn(origin));
  try {
    return await measureDataAlone(context, reads, { firstVisit: FIRST_VISIT });
  } finally {
    await context.close();
  }
}

const ms = (value, width) => `${value.toFixed(1)} ms`.padStart(width);

function printRow(label, results) {
  const figure = (key) => median(results.map((result) => result[key]));
  const max = Math.max(...results.map((result) => result.shown));
  console.log(
    `${label.padEnd(40)} | ${String(results[0].widgets).padStart(7)} | ${`${figure("shown").toFixed(1)} ms (${max.toFixed(0)})`.padStart(22)} | ${ms(figure("sinceFirstRead"), 27)} | ${ms(figure("slowestAnswer"), 23)}`,
  );
}

function printTrace(results) {
  if (!TRACE) return;
  console.log("  last grown run, since the navigation began (start → end, stand-in's answer time):");
  for (const entry of results.at(-1).trace) {
    console.log(
      `    ${entry.start.toFixed(0).padStart(6)} → ${entry.end.toFixed(0).padStart(6)} ms  (${entry.server.toFixed(0).padStart(4)} ms, ${String(entry.size).padStart(8)} B)  ${entry.name.slice(0, 110)}`,
    );
  }
}

function printHeader() {
  const visit = FIRST_VISIT ? "the first visit of an empty browser profile" : "page loaded afresh at /app after a visit";
  console.log(
    `\nOverview, every widget visible, Chromium, ${visit}; median of ${RUNS} runs (max in brackets); the seed is the yardstick; load ${loadNow()}`,
  );
  console.log(
    "data                                     | widgets |      all figures shown | since the first widget read | slowest stand-in answer",
  );
}

function loadNow() {
  return os
    .loadavg()
    .map((value) => value.toFixed(1))
    .join(" ");
}

async function single() {
  await withPageBench({ name: "dashboard", controls: true }, async ({ origin, browser, dist }) => {
    if (DATA_ALONE) await writeDataAlonePage(dist);
    printHeader();
    for (const [label, grown] of [
      ["seeded", false],
      [LOAD_LABEL, true],
    ]) {
      const results = [];
      const floors = [];
      for (let run = 0; run < RUNS; run += 1) {
        await prepareDashboardData(origin, grown);
        results.push(await measure(browser, origin));
        if (DATA_ALONE) floors.push(await measureDataAloneAfter(browser, origin, grown, results.at(-1)));
      }
      printRow(label, results);
      if (DATA_ALONE) printRow(`${DATA_ALONE_LABEL}: ${grown ? "grown" : label}`, floors);
      if (grown) printTrace(results);
    }
    console.log(
      `target: every visible widget shows its figures ≤ ${TARGET_MS} ms after navigating to /app; load after ${loadNow()}`,
    );
  });
}

/** Each prebuilt interface in turn, alternating run by run. */
async function compare(builds, port) {
  const floorDir = DATA_ALONE ? await dataAloneFolder() : null;
  await withBuildsBench({ name: "dashboard", port, controls: true }, async ({ origin, browser, serve }) => {
    printHeader();
    for (const [label, grown] of [
      ["seeded", false],
      ["grown", true],
    ]) {
      const results = new Map([...builds.map(([name]) => [name, []]), ...(DATA_ALONE ? [[DATA_ALONE_LABEL, []]] : [])]);
      for (let run = 0; run < RUNS; run += 1) {
        for (const [name, dir] of run % 2 === 0 ? builds : [...builds].reverse()) {
          await serve(dir);
          await prepareDashboardData(origin, grown);
          results.get(name).push(await measure(browser, origin));
        }
        if (!DATA_ALONE) continue;
        const overview = results.get(builds.at(run % 2 === 0 ? -1 : 0)[0]).at(-1);
        await serve(floorDir);
        results.get(DATA_ALONE_LABEL).push(await measureDataAloneAfter(browser, origin, grown, overview));
      }
      for (const name of results.keys()) {
        printRow(`${name}: ${grown ? LOAD_LABEL.slice(0, 30) : label}`, results.get(name));
        if (grown) printTrace(results.get(name));
      }
    }
    console.log(
      `target: every visible widget shows its figures ≤ ${TARGET_MS} ms after navigating to /app; load after ${loadNow()}`,
    );
  }).finally(() => floorDir && rm(floorDir, { recursive: true, force: true }));
}

const builds = buildsOption();
if (import.meta.url === `file://${process.argv[1]}`) {
  runBench(() => (builds ? compare(builds, Number(benchOption("port", "8962"))) : single()));
}
