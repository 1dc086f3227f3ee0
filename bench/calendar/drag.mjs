// Calendar drag benchmark in Debian's Chromium with the built interface and the
// stand-in: an event chip held by its grip and dragged back and forth over every
// day of the month in the window, one day per pointer move, so that each move
// changes the drop target and re-renders the grid. Each move is timed from its
// dispatch to the page's change with its layout done. The seeded demo data and
// the 16 ms frame budget are the yardsticks; the load grows the demo customer's
// calendar by 2,000 events. The drag ends with Escape, so nothing is written.
// dragDesktop.mjs measures the same in the desktop shell.
//
//   node bench/calendar/drag.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import calendarSchedules from "../../local-service/src/store/seed/calendarSchedules.mjs";
import {
  benchOption,
  control,
  runBench,
  settledAt,
  signedInContext,
  signIn,
  withPageBench,
  CHANGE_PROBE,
} from "../support/pageBench.mjs";
import { DAY_POINTS, LOAD, MOVE_PROBE, printMoveTable } from "./dragMoves.mjs";

const RUNS = Number(benchOption("runs", "5"));

async function measure(browser, server, origin, label, loaded) {
  await control(origin, "POST", "/__control/reset");
  if (loaded) calendarSchedules.grow(server.store, seedContext(server.store.now()), { count: LOAD, customerId: 1 });
  const times = [];
  let events = 0;
  for (let run = 0; run < RUNS; run += 1) {
    const token = await signIn(origin);
    const context = await signedInContext(browser, origin, token, {
      viewport: { width: 1440, height: 900 },
      probes: [MOVE_PROBE, [CHANGE_PROBE, true]],
    });
    const page = await context.newPage();
    await page.goto("/app/calendar");
    await page.getByRole("heading", { name: "Calendar", level: 1 }).waitFor();
    const grip = page.getByRole("button", { name: /^Move event / }).first();
    await grip.waitFor();
    await settledAt(page);
    await grip.scrollIntoViewIfNeeded();
    events = await page.getByRole("button", { name: /^Move event / }).count();
    const cells = await page.evaluate(DAY_POINTS);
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
    const rows = [
      await measure(browser, server, origin, "seeded demo data", false),
      await measure(browser, server, origin, `+${LOAD} events`, true),
    ];
    printMoveTable(`Dragging an event chip across the month in Chromium, one day per pointer move, ${RUNS} runs`, rows);
  });
}

runBench(main);
