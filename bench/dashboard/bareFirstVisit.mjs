// The dashboard's first visit with the grown load, as `run.mjs --first-visit
// --data-alone` measures it, in a Chromium driven without network inspection
// (bareChromium.mjs) and, taking turns with it, in one with the inspection on,
// as Playwright drives every page. Each visit is the first of a fresh browser
// with an empty profile, signed in through the stored token:
//   - all figures shown: ms from navigating to /app until every visible widget
//     shows its figures;
//   - the floor: the data-alone page (dataAlonePage.mjs) asking for the same
//     reads on freshly reset data, in a fresh browser of the same kind.
// The load takes run.mjs's options (`--projects`, `--leads`, …) for ten times
// the data.
//
//   node bench/dashboard/bareFirstVisit.mjs [--runs 3]
//   node bench/dashboard/bareFirstVisit.mjs --port 8962 --builds name=DIR [--runs 3]
//
// A measurement, not a test.
import { rm } from "node:fs/promises";
import { INSPECTION_WAYS, inspectionWaysOfRun, launchBareChromium } from "../support/bareChromium.mjs";
import { TOKEN_PROBE, benchOption, median, runBench, signIn, withBenchBuilds } from "../support/pageBench.mjs";
import {
  FIGURES_TIMEOUT_MS,
  dataAloneAddress,
  dataAloneFiguresInPage,
  dataAloneFolder,
  writeDataAlonePage,
} from "./dataAlonePage.mjs";
import { LOAD_LABEL, READS, floorReadsOf, overviewFiguresInPage, prepareDashboardData } from "./run.mjs";

const RUNS = Number(benchOption("runs", "3"));

/** `figuresInPage(arg)` once it answers, after a fresh browser signed in on reset grown data opens `address`. */
async function firstVisit(origin, network, address, figuresInPage, arg) {
  await prepareDashboardData(origin, true);
  const token = await signIn(origin);
  const browser = await launchBareChromium();
  try {
    const tab = await browser.openTab({ network, initScripts: [[TOKEN_PROBE, token]] });
    await tab.goto(`${origin}${address}`);
    return await tab.waitFor(figuresInPage, arg, FIGURES_TIMEOUT_MS);
  } finally {
    await browser.close();
  }
}

function report(label, runs) {
  const shown = runs.map((entry) => entry.overview.shown);
  const floors = runs.map((entry) => entry.floor.shown);
  console.log(
    `${label.padEnd(27)} all figures ${median(shown).toFixed(0).padStart(5)} ms (max ${Math.max(...shown).toFixed(0)}); floor ${median(floors).toFixed(0).padStart(5)} ms (max ${Math.max(...floors).toFixed(0)}); ${(median(shown) / median(floors)).toFixed(2)}× the floor`,
  );
}

runBench(async () => {
  const floorDir = await dataAloneFolder();
  try {
    await withBenchBuilds({ name: "dashboard-bare", port: 8962, controls: true, withBrowser: false }, async (bench) => {
      if (bench.dist) await writeDataAlonePage(bench.dist);
      const results = await bench.takeTurns(RUNS, async (run) => {
        const figures = {};
        for (const [label, network] of inspectionWaysOfRun(run)) {
          figures[label] = { overview: await firstVisit(bench.origin, network, "/app", overviewFiguresInPage, READS) };
        }
        // With prebuilt interfaces the stand-in serves the floor's folder now; takeTurns serves a build again.
        if (bench.serve) await bench.serve(floorDir);
        for (const [label, network] of inspectionWaysOfRun(run)) {
          const reads = floorReadsOf(figures[label].overview, bench.origin);
          figures[label].floor = await firstVisit(bench.origin, network, dataAloneAddress(reads), dataAloneFiguresInPage, null);
        }
        return figures;
      });
      for (const [build, runs] of results) {
        console.log(
          `\n${build || "this build"}: Overview, first visit of a fresh browser, ${LOAD_LABEL}; median of ${runs.length} runs`,
        );
        for (const [label] of INSPECTION_WAYS)
          report(
            label,
            runs.map((figures) => figures[label]),
          );
      }
      console.log("target: every visible widget shows its figures ≤ 1000 ms after navigating to /app");
    });
  } finally {
    await rm(floorDir, { recursive: true, force: true });
  }
});
