// Calendar page benchmark in Debian's Chromium with the built interface and the
// stand-in: how long the month and the week view take to draw after the range
// answer arrives, and how long a workspace filter change and a view switch take
// from the click to the drawn page. The seeded demo data is the yardstick; the
// load grows the demo customer's calendar by 2,000 events (multi-day and
// recurring among them), 300 task workdays and 200 follow-ups.
//
//   node bench/calendar/run.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. Builds made beforehand
// (each for http://127.0.0.1:PORT/api/v1) are compared side by side instead,
// taking turns run by run:
//
//   node bench/calendar/run.mjs --port 8962 --builds before=DIR_A,after=DIR_B [--runs 5]
//
// A measurement, not a test.
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import calendarSchedules from "../../local-service/src/store/seed/calendarSchedules.mjs";
import {
  ACTION_PROBE,
  ANSWER_PROBE,
  benchNumber,
  CHANGE_PROBE,
  control,
  medianMaxCell as cell,
  runBench,
  settledAt,
  signedInContext,
  signIn,
  withBenchBuilds,
} from "../support/pageBench.mjs";

const RUNS = benchNumber("runs", 5);
const TARGET_MS = 300;
const LOAD = 2000;

async function prepare(server, origin, loaded) {
  await control(origin, "POST", "/__control/reset");
  if (loaded) calendarSchedules.grow(server.store, seedContext(server.store.now()), { count: LOAD, customerId: 1 });
}

/** One run in a fresh signed-in page: the four figures, and the month range's counts when `withCounts`. */
async function measureRun(browser, origin, withCounts) {
  const token = await signIn(origin);
  const context = await signedInContext(browser, origin, token, {
    viewport: { width: 1440, height: 900 },
    probes: [
      [ANSWER_PROBE, String.raw`/calendar\?`],
      [ACTION_PROBE, ["click"]],
      [CHANGE_PROBE, true],
    ],
  });
  try {
    const page = await context.newPage();
    await page.goto("/app/calendar");
    await page.getByRole("heading", { name: "Calendar", level: 1 }).waitFor();
    await page.waitForFunction(() => window.__answeredAt > 0);
    const month = (await settledAt(page)) - (await page.evaluate(() => window.__answeredAt));
    let counts = "";
    if (withCounts) {
      counts = await page.evaluate(async () => {
        const dates = [...document.querySelectorAll("[data-calendar-date]")].map((cell) =>
          cell.getAttribute("data-calendar-date"),
        );
        const token = window.sessionStorage.getItem("project-velmora-token");
        const base =
          /** @type {HTMLMetaElement | null} */ (document.querySelector("meta[name='velmora-api']"))?.content ?? "/api/v1";
        const answer = await (
          await fetch(`${base}/calendar?start=${dates[0]}&end=${dates.at(-1)}`, { headers: { Authorization: `Bearer ${token}` } })
        ).json();
        return `${answer.calendar_events.length} events, ${answer.project_tasks.length} tasks, ${answer.lead_follow_ups.length} follow-ups`;
      });
    }
    // The filter change: every workspace instead of the primary one.
    await page.getByRole("button", { name: /^Workspace: / }).click();
    await page.getByRole("group", { name: "Workspace choices" }).getByRole("button", { name: "Select All" }).click();
    const filter = (await settledAt(page)) - (await page.evaluate(() => window.__actedAt));
    await page.keyboard.press("Escape");
    await settledAt(page);
    const answeredBefore = await page.evaluate(() => window.__answeredAt);
    await page.getByRole("button", { name: "week", exact: true }).click();
    await page.waitForFunction((before) => window.__answeredAt > before, answeredBefore);
    const week = (await settledAt(page)) - (await page.evaluate(() => window.__answeredAt));
    // Back to the month, whose range is cached: the switch alone.
    await page.getByRole("button", { name: "month", exact: true }).click();
    const back = (await settledAt(page)) - (await page.evaluate(() => window.__actedAt));
    return { month, filter, week, back, counts };
  } finally {
    await context.close();
  }
}

/** The rows of the runs of one data set: figures per key, the counts of the first run. */
function row(label, runs) {
  const pick = (key) => runs.map((run) => run[key]);
  return {
    label,
    counts: runs[0]?.counts ?? "",
    month: pick("month"),
    week: pick("week"),
    filter: pick("filter"),
    back: pick("back"),
  };
}

function report(rows) {
  const width = Math.max(17, ...rows.map((entry) => entry.label.length));
  console.log(`\nCalendar page, median of ${RUNS} runs (max in brackets)`);
  console.log(`${"data".padEnd(width)} | month after answer   | all workspaces       | week after answer    | back to month`);
  for (const entry of rows) {
    console.log(
      `${entry.label.padEnd(width)} | ${cell(entry.month)} | ${cell(entry.filter)} | ${cell(entry.week)} | ${cell(entry.back)}`,
    );
    if (entry.counts) console.log(`  month range: ${entry.counts}`);
  }
  console.log(`targets with the load: each ≤ ${TARGET_MS} ms`);
}

const DATA_SETS = [
  ["seeded demo data", false],
  [`+${LOAD} events`, true],
];

runBench(() =>
  withBenchBuilds({ name: "calendar", port: 8962, controls: true }, async ({ server, origin, browser, takeTurns }) => {
    const rows = [];
    for (const [label, loaded] of DATA_SETS) {
      await prepare(server, origin, loaded);
      for (const [name, runs] of await takeTurns(RUNS, (run) => measureRun(browser, origin, run === 0)))
        rows.push(row(name ? `${label}, ${name}` : label, runs));
    }
    report(rows);
  }),
);
