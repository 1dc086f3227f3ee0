// Where the dashboard's first open spends its time on the page's main thread:
// one first visit of an empty browser profile at /app with the grown load,
// recorded with Chromium's tracing (see bench/support/pageTimeline.mjs).
//
//   node bench/dashboard/timeline.mjs --port 8962 --builds after=DIR [--min-task 15]
//
// Each build is measured once, in turn. A measurement, not a test.
import { benchOption, buildsOption, runBench, signIn, signedInContext, withBuildsBench } from "../support/pageBench.mjs";
import { printOpenTimeline } from "../support/pageTimeline.mjs";
import { prepareDashboardData } from "./run.mjs";

const MIN_TASK_MS = Number(benchOption("min-task", "15"));

/** The figures are shown once the grid holds cards and none of them is loading. */
const figuresShownAt = () => {
  const grid = document.querySelector("[data-dashboard-grid]");
  const shown = Boolean(grid && grid.querySelectorAll("article").length > 0 && !/Loading/.test(grid.textContent));
  return shown ? performance.now() : 0;
};

async function main() {
  const builds = buildsOption();
  if (!builds) throw new Error("--builds name=DIR[,name=DIR] is required");
  await withBuildsBench(
    { name: "dashboard-timeline", port: Number(benchOption("port", "8962")), controls: true },
    async ({ origin, browser, serve }) => {
      for (const [name, dir] of builds) {
        await serve(dir);
        await prepareDashboardData(origin, true);
        const context = await signedInContext(browser, origin, await signIn(origin));
        await printOpenTimeline(browser, context, {
          name,
          title: "the first visit at /app, grown load",
          address: "/app",
          shownAt: figuresShownAt,
          shownLabel: "figures shown",
          minTaskMs: MIN_TASK_MS,
        });
      }
    },
  );
}

runBench(main);
