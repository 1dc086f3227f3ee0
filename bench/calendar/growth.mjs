// Calendar month view as the calendar grows, in Debian's Chromium with the built
// interface and the stand-in: the demo customer's calendar grown by a contracting
// business's events (10,446, 1×) and by ten times that (10×), multi-day events
// and scheduled tasks among them. For each size:
//   - first draw: ms from navigation start to the settled month grid with its bars, beside the
//     data-alone floor (the page's range read fetched and parsed in a blank page);
//   - DOM elements and JS heap once settled, and the most elements met while
//     scrolling down the month;
//   - scroll frames: 60 frames of 400 px each, median, largest and those over 50 ms.
// A bounded page stays flat from 1× to 10× in elements and frames.
//
//   node bench/calendar/growth.mjs [--events 10446] [--scales 1,10] [--runs 3]
//
// It builds the interface into a temporary folder first. Builds made beforehand
// (each for http://127.0.0.1:PORT/api/v1) are compared side by side instead,
// taking turns run by run:
//
//   node bench/calendar/growth.mjs --port 8963 --builds before=DIR_A,after=DIR_B [--runs 3]
//
// A measurement, not a test.
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import calendarSchedules from "../../local-service/src/store/seed/calendarSchedules.mjs";
import {
  benchNumber,
  benchNumbers,
  CHANGE_PROBE,
  control,
  runBench,
  settledAt,
  signedInContext,
  signIn,
  withBenchBuilds,
} from "../support/pageBench.mjs";
import {
  dataFloor,
  frameSummary,
  GROWTH_HEADER,
  pageWeight,
  printGrowthRow,
  recordReads,
  scrollFrames,
} from "../support/pageGrowth.mjs";

const EVENTS = benchNumber("events", 10446);
const RUNS = benchNumber("runs", 3);
const SCALES = benchNumbers("scales", [1, 10]);

async function prepare(server, origin, count) {
  await control(origin, "POST", "/__control/reset");
  calendarSchedules.grow(server.store, seedContext(server.store.now()), { count, customerId: 1 });
}

async function measureRun(browser, origin) {
  const token = await signIn(origin);
  const context = await signedInContext(browser, origin, token, {
    viewport: { width: 1440, height: 900 },
    probes: [[CHANGE_PROBE, true]],
  });
  try {
    const page = await context.newPage();
    const reads = recordReads(page, /^\/api\/v1\/calendar\?/);
    // Waited for from before the navigation: the answer may come before the page's load event.
    const answered = page.waitForResponse((response) => /\/api\/v1\/calendar\?/.test(response.url()), { timeout: 900_000 });
    await page.goto("/app/calendar");
    await answered;
    // The cells come before the answer; a multi-day bar only with it (the grown range holds many).
    await page.locator("[data-calendar-event-id]").first().waitFor({ timeout: 900_000 });
    const drawn = await settledAt(page);
    const settled = await pageWeight(page);
    const scroll = await scrollFrames(page);
    const floor = await dataFloor(page, token, reads.slice(0, 1));
    const range = await (await fetch(`${origin}${reads[0]}`, { headers: { Authorization: `Bearer ${token}` } })).json();
    return {
      drawn,
      floor,
      ...settled,
      scrolled: scroll.elements,
      ...frameSummary(scroll.frames),
      counts: `${range.calendar_events.length} events and ${range.project_tasks.length} tasks in the range`,
    };
  } finally {
    await context.close();
  }
}

runBench(() =>
  withBenchBuilds(
    { name: "calendar-growth", port: 8963, controls: true },
    async ({ server, origin, browser, builds, takeTurns }) => {
      console.log(`\nCalendar month view in Chromium, median of ${RUNS} runs${builds ? ", builds taking turns" : ""}`);
      console.log(GROWTH_HEADER);
      for (const scale of SCALES) {
        await prepare(server, origin, EVENTS * scale);
        const sides = await takeTurns(RUNS, () => measureRun(browser, origin));
        for (const [name, runs] of sides) printGrowthRow(name ? `${scale}×, ${name}` : `${scale}× +${EVENTS * scale}`, runs);
        const { counts } = sides[0][1][0];
        console.log(builds ? `  +${EVENTS * scale} events: ${counts}` : `  ${counts}`);
      }
    },
  ),
);
