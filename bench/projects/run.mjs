// Projects page benchmark in Debian's Chromium with the built interface and the
// stand-in: how long the workspace overview takes to draw after the last list
// answer arrives, and how long a workspace switch takes from the choice to the
// drawn cards (the new workspace's lists fetched from the loopback stand-in
// included). The seeded demo data is the yardstick; the load is 500 projects
// and 10,000 items over five businesses (a test control of the stand-in).
//
//   node bench/projects/run.mjs [--runs 5]
//   npx vitest bench --run --root . bench/projects/laborStats.bench.ts   (labor statistics)
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import {
  ACTION_PROBE,
  benchOption,
  CHANGE_PROBE,
  control,
  median,
  runBench,
  settledAt,
  signedInContext,
  signIn,
  withPageBench,
} from "../support/pageBench.mjs";
import { LIST_ANSWER_PROBE } from "./listAnswerProbe.mjs";

const RUNS = Number(benchOption("runs", "5"));
const TARGET_MS = 300;
const LOAD = { businesses: 5, projects: 500, items: 10_000, primary: true };

async function measure(browser, origin, label, loaded) {
  await control(origin, "POST", "/__control/reset");
  const businessIds = loaded ? (await control(origin, "POST", "/api/v1/__test__/projects/load", LOAD)).business_ids : [2, 3];
  const overview = [];
  const switches = [];
  for (let run = 0; run < RUNS; run += 1) {
    const token = await signIn(origin);
    // Only the page itself counts, not the application shell around it.
    const context = await signedInContext(browser, origin, token, {
      probes: [LIST_ANSWER_PROBE, [ACTION_PROBE, ["change"]], [CHANGE_PROBE, true]],
    });
    const page = await context.newPage();
    await page.goto("/app/projects");
    await page
      .getByRole("button", { name: /^Open project / })
      .first()
      .waitFor();
    const drawnAt = await settledAt(page);
    overview.push(drawnAt - (await page.evaluate(() => window.__answeredAt)));

    const workspace = page.getByRole("combobox", { name: "Workspace" });
    await workspace.selectOption(String(businessIds[1]));
    const switchedAt = await settledAt(page);
    switches.push(switchedAt - (await page.evaluate(() => window.__actedAt)));
    await context.close();
  }
  return {
    label,
    overview: median(overview),
    overviewMax: Math.max(...overview),
    switch: median(switches),
    switchMax: Math.max(...switches),
  };
}

async function main() {
  await withPageBench({ name: "projects", controls: true }, async ({ origin, browser }) => {
    const rows = [
      await measure(browser, origin, "seeded demo data", false),
      await measure(browser, origin, "500 projects, 10,000 items", true),
    ];
    console.log(`\nProjects page, median of ${RUNS} runs (max in brackets)`);
    console.log("data                       | overview draw after answers | workspace switch");
    for (const row of rows) {
      console.log(
        `${row.label.padEnd(26)} | ${row.overview.toFixed(1).padStart(8)} ms (${row.overviewMax.toFixed(1)})       | ${row.switch.toFixed(1).padStart(7)} ms (${row.switchMax.toFixed(1)})`,
      );
    }
    console.log(`targets with the load: overview ≤ ${TARGET_MS} ms, switch ≤ ${TARGET_MS} ms`);
  });
}

runBench(main);
