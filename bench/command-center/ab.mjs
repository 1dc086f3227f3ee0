// Side-by-side form of run.mjs: the interface built from two source trees
// (say a checkout of main and this worktree), each served by its own stand-in,
// measured alternately in one run so both see the same machine load.
//
//   node bench/command-center/ab.mjs --a /path/to/other/tree [--b .] [--runs 5] [--items 2000]
//        [--ports 8951,8952] [--profile a|b] [--shots folder]
//
// With --profile, one more grown run of that side records a CPU profile of the
// switch to every workspace and prints the functions with the most self time.
// With --shots, each side's page is saved as pictures (one workspace, every
// workspace grouped, both with the seed) to compare the looks.
// A measurement, not a test.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { createServiceServer } from "../../local-service/src/app.mjs";
import { selfTimeByFunction } from "../support/cpuProfile.mjs";
import { benchOption, median, runBench } from "../support/pageBench.mjs";
import { groupedViewContext, prepareItems } from "./grownData.mjs";
import { PAGE_PROBE } from "./pageProbe.mjs";

const ITEMS = Number(benchOption("items", "2000"));
const RUNS = Number(benchOption("runs", "5"));
const PORTS = benchOption("ports", "8951,8952").split(",").map(Number);
const TREES = { a: path.resolve(benchOption("a", ".")), b: path.resolve(benchOption("b", ".")) };
const PROFILE = benchOption("profile", "");
const SHOTS = benchOption("shots", "");

/** @returns {Promise<void>} */
function build(tree, outDir, apiBaseUrl) {
  return new Promise((resolve, reject) => {
    const child = spawn("npx", ["vite", "build", "--logLevel", "warn", "--outDir", outDir, "--emptyOutDir"], {
      cwd: tree,
      stdio: "inherit",
      env: { ...process.env, VELMORA_API_BASE_URL: apiBaseUrl },
    });
    child.on("exit", (code) => (code === 0 ? resolve() : reject(new Error(`The build of ${tree} failed.`))));
  });
}

async function measure(browser, origin, profile = false) {
  const context = await groupedViewContext(browser, origin);
  try {
    const page = await context.newPage();
    await page.goto("/app");
    await page.locator('a[href="/app/command-center"]').first().waitFor();
    const cdp = await context.newCDPSession(page);
    if (!profile) {
      // The page's main-thread processor time over the whole probe: a figure the machine's load barely moves.
      await cdp.send("Performance.enable", { timeDomain: "threadTicks" });
      const threadTime = async () =>
        (await cdp.send("Performance.getMetrics")).metrics.find((metric) => metric.name === "ThreadTime").value * 1000;
      const before = await threadTime();
      const figures = await page.evaluate(`(async () => { ${PAGE_PROBE} })()`);
      return { ...figures, cpu: (await threadTime()) - before };
    }
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
    await cdp.send("Profiler.start");
    const figures = await page.evaluate(`(async () => { ${PAGE_PROBE} })()`);
    const { profile: cpu } = await cdp.send("Profiler.stop");
    printProfile(cpu);
    return figures;
  } finally {
    await context.close();
  }
}

async function screenshots(browser, origin, name) {
  await prepareItems(origin);
  const context = await groupedViewContext(browser, origin);
  try {
    const page = await context.newPage();
    await page.goto("/app/command-center");
    await page.locator("article[data-command-center-item-id]").first().waitFor();
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(SHOTS, `${name}-workspace.png`), fullPage: true });
    await page.getByLabel("Workspace").selectOption({ label: "All" });
    await page.locator("main section[aria-label] article").first().waitFor();
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(SHOTS, `${name}-all-grouped.png`), fullPage: true });
  } finally {
    await context.close();
  }
}

function printProfile(cpu) {
  const self = selfTimeByFunction(
    cpu,
    ({ functionName, url, lineNumber, columnNumber }) =>
      `${functionName || "(anonymous)"} ${url ? path.basename(url) : ""}:${lineNumber}:${columnNumber}`,
  );
  const rows = [...self].sort((x, y) => y[1] - x[1]).slice(0, 40);
  for (const [key, ms] of rows) console.log(`${ms.toFixed(1).padStart(8)} ms  ${key}`);
}

async function main() {
  const sides = {};
  const browser = await chromium.launch({
    executablePath: process.env.VELMORA_E2E_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu"],
  });
  try {
    for (const [index, name] of ["a", "b"].entries()) {
      const dist = await mkdtemp(path.join(os.tmpdir(), `velmora-bench-cc-${name}-`));
      const origin = `http://127.0.0.1:${PORTS[index]}`;
      await build(TREES[name], dist, `${origin}/api/v1`);
      const server = createServiceServer({ staticDir: dist, controls: true });
      await once(server.listen(PORTS[index], "127.0.0.1"), "listening");
      sides[name] = { dist, origin, server, results: [] };
    }
    for (let run = 0; run < RUNS; run += 1) {
      for (const name of run % 2 === 0 ? ["a", "b"] : ["b", "a"]) {
        const side = sides[name];
        await prepareItems(side.origin, ITEMS);
        const load = os.loadavg()[0].toFixed(1);
        const figures = await measure(browser, side.origin);
        side.results.push(figures);
        console.log(
          `run ${run + 1} ${name}: draw ${figures.draw.toFixed(1)} ms, main-thread cpu ${figures.cpu.toFixed(0)} ms, dim ${figures.dim?.toFixed(1)} ms, redrawn ${figures.redrawn}, cards ${figures.cards}, load ${load}`,
        );
      }
    }
    for (const name of ["a", "b"]) {
      const results = sides[name].results;
      const pick = (key) => median(results.map((result) => result[key]).filter((value) => value !== null));
      console.log(
        `${name} (${TREES[name]}): median draw ${pick("draw").toFixed(1)} ms, cpu ${pick("cpu").toFixed(0)} ms, dim ${pick("dim").toFixed(1)} ms, redrawn max ${Math.max(...results.map((r) => r.redrawn))}`,
      );
    }
    if (SHOTS) for (const name of ["a", "b"]) await screenshots(browser, sides[name].origin, name);
    if (PROFILE) {
      await prepareItems(sides[PROFILE].origin, ITEMS);
      await measure(browser, sides[PROFILE].origin, true);
    }
  } finally {
    await browser.close();
    for (const side of Object.values(sides)) {
      side.server.close();
      side.server.closeAllConnections();
      await rm(side.dist, { recursive: true, force: true });
    }
  }
}

runBench(main);
