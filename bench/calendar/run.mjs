// Calendar page benchmark in Debian's Chromium with the built interface and the
// stand-in: how long the month and the week view take to draw after the range
// answer arrives, and how long a workspace filter change and a view switch take
// from the click to the drawn page. The seeded demo data is the yardstick; the
// load grows the demo customer's calendar by 2,000 events (multi-day and
// recurring among them), 300 task workdays and 200 follow-ups.
//
//   node bench/calendar/run.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import calendarSchedules from "../../local-service/src/store/seed/calendarSchedules.mjs";
import { benchOption, CHANGE_PROBE, control, medianMaxCell as cell, runBench, settledAt, signedInContext, signIn, withPageBench } from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "5"));
const TARGET_MS = 300;
const LOAD = 2000;

// In the page: when the last range answer arrived and when the user clicked (the frame after the latest change of the page comes from CHANGE_PROBE).
const PAGE_PROBES = () => {
  const originalFetch = window.fetch.bind(window);
  window.__rangeAnsweredAt = 0;
  window.__chosenAt = 0;
  window.fetch = async (input, init) => {
    const response = await originalFetch(input, init);
    if (/\/calendar\?/.test(String(input))) {
      await response.clone().arrayBuffer();
      window.__rangeAnsweredAt = Math.max(window.__rangeAnsweredAt, performance.now());
    }
    return response;
  };
  document.addEventListener("click", () => (window.__chosenAt = performance.now()), { capture: true });
};

async function measure(browser, server, origin, label, loaded) {
  await control(origin, "POST", "/__control/reset");
  if (loaded) calendarSchedules.grow(server.store, seedContext(server.store.now()), { count: LOAD, customerId: 1 });
  const rows = { month: [], week: [], filter: [], back: [] };
  let counts = "";
  for (let run = 0; run < RUNS; run += 1) {
    const token = await signIn(origin);
    const context = await signedInContext(browser, origin, token, { viewport: { width: 1440, height: 900 }, probes: [PAGE_PROBES, [CHANGE_PROBE, true]] });
    const page = await context.newPage();
    await page.goto("/app/calendar");
    await page.getByRole("heading", { name: "Calendar", level: 1 }).waitFor();
    await page.waitForFunction(() => window.__rangeAnsweredAt > 0);
    rows.month.push((await settledAt(page)) - (await page.evaluate(() => window.__rangeAnsweredAt)));
    if (run === 0) {
      counts = await page.evaluate(async () => {
        const dates = [...document.querySelectorAll("[data-calendar-date]")].map((cell) => cell.getAttribute("data-calendar-date"));
        const token = window.sessionStorage.getItem("project-velmora-token");
        const base = document.querySelector("meta[name='velmora-api']")?.content ?? "/api/v1";
        const answer = await (await fetch(`${base}/calendar?start=${dates[0]}&end=${dates.at(-1)}`, { headers: { Authorization: `Bearer ${token}` } })).json();
        return `${answer.calendar_events.length} events, ${answer.project_tasks.length} tasks, ${answer.lead_follow_ups.length} follow-ups`;
      });
    }
    // The filter change: every workspace instead of the primary one.
    await page.getByRole("button", { name: /^Workspace: / }).click();
    await page.getByRole("group", { name: "Workspace choices" }).getByRole("button", { name: "Select All" }).click();
    rows.filter.push((await settledAt(page)) - (await page.evaluate(() => window.__chosenAt)));
    await page.keyboard.press("Escape");
    await settledAt(page);
    const answeredBefore = await page.evaluate(() => window.__rangeAnsweredAt);
    await page.getByRole("button", { name: "week", exact: true }).click();
    await page.waitForFunction((before) => window.__rangeAnsweredAt > before, answeredBefore);
    rows.week.push((await settledAt(page)) - (await page.evaluate(() => window.__rangeAnsweredAt)));
    // Back to the month, whose range is cached: the switch alone.
    await page.getByRole("button", { name: "month", exact: true }).click();
    rows.back.push((await settledAt(page)) - (await page.evaluate(() => window.__chosenAt)));
    await context.close();
  }
  return { label, counts, ...rows };
}

async function main() {
  await withPageBench({ name: "calendar", controls: true }, async ({ server, origin, browser }) => {
    const rows = [await measure(browser, server, origin, "seeded demo data", false), await measure(browser, server, origin, `+${LOAD} events`, true)];
    console.log(`\nCalendar page, median of ${RUNS} runs (max in brackets)`);
    console.log("data              | month after answer   | all workspaces       | week after answer    | back to month");
    for (const row of rows) {
      console.log(`${row.label.padEnd(17)} | ${cell(row.month)} | ${cell(row.filter)} | ${cell(row.week)} | ${cell(row.back)}`);
      console.log(`  month range: ${row.counts}`);
    }
    console.log(`targets with the load: each ≤ ${TARGET_MS} ms`);
  });
}

runBench(main);
