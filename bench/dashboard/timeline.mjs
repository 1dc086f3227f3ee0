// Where the dashboard's first open spends its time on the page's main thread:
// one first visit of an empty browser profile at /app with the grown load,
// recorded with Chromium's tracing (see bench/support/pageTimeline.mjs).
//
//   node bench/dashboard/timeline.mjs --port 8962 --builds after=DIR [--min-task 15]
//
// Each build is measured once, in turn. A measurement, not a test.
import { signIn, signedInContext } from "../support/pageBench.mjs";
import { runOpenTimelines } from "../support/pageTimeline.mjs";
import { prepareDashboardData } from "./run.mjs";

runOpenTimelines({
  name: "dashboard-timeline",
  port: 8962,
  minTaskMs: 15,
  prepare: async (origin, browser) => {
    await prepareDashboardData(origin, true);
    return signedInContext(browser, origin, await signIn(origin));
  },
  open: {
    title: "the first visit at /app, grown load",
    address: "/app",
    // The figures are shown once the grid holds cards and none of them is loading.
    shownAt: () => {
      const grid = document.querySelector("[data-dashboard-grid]");
      const shown = Boolean(grid && grid.querySelectorAll("article").length > 0 && !/Loading/.test(grid.textContent));
      return shown ? performance.now() : 0;
    },
    shownLabel: "figures shown",
  },
});
