// Dashboard benchmark: the time from navigating to /app until every visible
// widget shows its figures (each shared and own read answered and drawn, no
// loading text left), with the seed (the yardstick) and with 1,000 leads and
// 500 command-center items grown through the stand-in's test routes. The
// stand-in's answer times of the same page load are reported apart, and so is
// the time since the first widget read (the application's own start before it
// is the same for every page).
// Measured in Debian's Chromium against a private stand-in on a free port.
//
//   node bench/dashboard/run.mjs [--leads 1000] [--items 500] [--runs 3]
//
// A measurement, not a test.
import { benchOption, control, runBench, signIn, signedInContext, withPageBench } from "../support/pageBench.mjs";
import { medianOfRuns } from "../support/shellAndChromium.mjs";

const LEADS = Number(benchOption("leads", "1000"));
const ITEMS = Number(benchOption("items", "500"));
const RUNS = Number(benchOption("runs", "3"));
const TARGET_MS = 1000;
const READS = ["/intelligence", "/calendar/agenda", "/calendar/equipment-reservations", "/command-center/items", "/field-notes/projects", "/field-notes", "/leads", "/overview/employees", "/overview/reports"];

async function prepare(origin, grown) {
  await control(origin, "POST", "/__control/reset");
  if (!grown) return;
  await control(origin, "POST", "/api/v1/__test__/leads/grow", { count: LEADS });
  await control(origin, "POST", "/api/v1/__test__/command-center/grow", { count: ITEMS });
}

async function measure(browser, origin) {
  const context = await signedInContext(browser, origin, await signIn(origin));
  try {
    const page = await context.newPage();
    await page.goto("/app");
    const figures = await page.waitForFunction(
      (reads) => {
        const grid = document.querySelector("[data-dashboard-grid]");
        if (!grid || grid.querySelectorAll("article").length === 0 || /Loading/.test(grid.textContent)) return null;
        const entries = performance.getEntriesByType("resource").filter((entry) => entry.name.includes("/api/v1/"));
        const pathOf = (entry) => new URL(entry.name).pathname.replace(/^\/api\/v1/, "");
        if (!reads.every((read) => entries.some((entry) => pathOf(entry) === read))) return null;
        const answers = entries.filter((entry) => reads.includes(pathOf(entry)));
        const shown = performance.now();
        return {
          shown,
          sinceFirstRead: shown - Math.min(...answers.map((entry) => entry.startTime)),
          slowestAnswer: Math.max(...answers.map((entry) => entry.responseEnd - entry.requestStart)),
          widgets: grid.querySelectorAll("article").length,
        };
      },
      READS,
      { polling: "raf", timeout: 30_000 },
    );
    return await figures.jsonValue();
  } finally {
    await context.close();
  }
}

async function main() {
  await withPageBench({ name: "dashboard", controls: true }, async ({ origin, browser }) => {
    console.log(`\nOverview, every widget visible, Chromium, median of ${RUNS} runs; the seed is the yardstick`);
    console.log("data                      | widgets | all figures shown | since the first widget read | slowest stand-in answer");
    for (const [label, grown] of [["seeded", false], [`+${LEADS} leads, +${ITEMS} items`, true]]) {
      const figures = await medianOfRuns({ runs: RUNS, prepare: () => prepare(origin, grown), measure: () => measure(browser, origin), keys: ["shown", "sinceFirstRead", "slowestAnswer"] });
      console.log(`${label.padEnd(25)} | ${String(figures.widgets).padStart(7)} | ${`${figures.shown.toFixed(1)} ms`.padStart(17)} | ${`${figures.sinceFirstRead.toFixed(1)} ms`.padStart(27)} | ${`${figures.slowestAnswer.toFixed(1)} ms`.padStart(23)}`);
    }
    console.log(`target: every visible widget shows its figures ≤ ${TARGET_MS} ms after navigating to /app`);
  });
}

runBench(main);
