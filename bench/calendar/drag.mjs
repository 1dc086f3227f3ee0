// Calendar drag benchmark in Debian's Chromium with the built interface and the
// stand-in: an event chip held by its grip and dragged back and forth over every
// day of the month in the window, one day per pointer move, so that each move
// changes the drop target and re-renders the grid. Each move is timed from its dispatch to the page's
// change with its layout done. The seeded demo data and the 16 ms frame budget
// are the yardsticks; the load grows the demo customer's calendar by 2,000
// events. The drag ends with Escape, so nothing is written.
//
//   node bench/calendar/drag.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import calendarSchedules from "../../local-service/src/store/seed/calendarSchedules.mjs";
import { benchOption, control, runBench, settledAt, signedInContext, signIn, withPageBench, CHANGE_PROBE } from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "5"));
const TARGET_MS = 16;
const LOAD = 2000;

// In the page: for each pointer move, the time until the document changed and its layout was done.
const MOVE_PROBE = () => {
  window.__moveTimes = [];
  let movedAt = null;
  window.addEventListener("pointermove", () => (movedAt = performance.now()), { capture: true });
  new MutationObserver(() => {
    if (movedAt === null) return;
    void document.body.offsetHeight;
    window.__moveTimes.push(performance.now() - movedAt);
    movedAt = null;
  }).observe(document, { childList: true, subtree: true, attributes: true, characterData: true });
};

const percentile = (values, share) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];

async function measure(browser, server, origin, label, loaded) {
  await control(origin, "POST", "/__control/reset");
  if (loaded) calendarSchedules.grow(server.store, seedContext(server.store.now()), { count: LOAD, customerId: 1 });
  const times = [];
  let events = 0;
  for (let run = 0; run < RUNS; run += 1) {
    const token = await signIn(origin);
    const context = await signedInContext(browser, origin, token, { viewport: { width: 1440, height: 900 }, probes: [MOVE_PROBE, [CHANGE_PROBE, true]] });
    const page = await context.newPage();
    await page.goto("/app/calendar");
    await page.getByRole("heading", { name: "Calendar", level: 1 }).waitFor();
    const grip = page.getByRole("button", { name: /^Move event / }).first();
    await grip.waitFor();
    await settledAt(page);
    await grip.scrollIntoViewIfNeeded();
    events = await page.getByRole("button", { name: /^Move event / }).count();
    // Days below the window have no element under the pointer; the days in it are crossed three times.
    const shown = await page.locator("[data-calendar-date]").evaluateAll((nodes) =>
      nodes
        .map((node) => {
          const box = node.getBoundingClientRect();
          return { x: box.left + box.width / 2, y: Math.min(box.top + box.height * 0.85, box.top + 120) };
        })
        .filter((point) => point.y < window.innerHeight - 10),
    );
    const cells = [...shown, ...[...shown].reverse(), ...shown];
    const from = await grip.boundingBox();
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + from.width / 2 + 10, from.y + from.height / 2);
    await page.evaluate(() => (window.__moveTimes = []));
    for (const point of cells) await page.mouse.move(point.x, point.y);
    await settledAt(page);
    times.push(...(await page.evaluate(() => window.__moveTimes)));
    await page.keyboard.press("Escape");
    await page.mouse.up();
    await context.close();
  }
  return { label, events, times };
}

async function main() {
  await withPageBench({ name: "calendar-drag", controls: true }, async ({ server, origin, browser }) => {
    const rows = [await measure(browser, server, origin, "seeded demo data", false), await measure(browser, server, origin, `+${LOAD} events`, true)];
    console.log(`\nDragging an event chip across the month, one day per pointer move, ${RUNS} runs`);
    console.log("data              | chips drawn | moves | median   | 95th percentile | max");
    for (const row of rows) {
      const cell = (value) => (Number.isFinite(value) ? `${value.toFixed(1).padStart(6)} ms` : "     – ms");
      console.log(
        `${row.label.padEnd(17)} | ${String(row.events).padStart(11)} | ${String(row.times.length).padStart(5)} | ${cell(percentile(row.times, 0.5))} | ${cell(percentile(row.times, 0.95)).padStart(15)} | ${cell(Math.max(...row.times))}`,
      );
    }
    console.log(`target with the load: 95th percentile ≤ ${TARGET_MS} ms per move`);
  });
}

runBench(main);
