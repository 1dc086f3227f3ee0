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
  benchOption,
  buildsOption,
  CHANGE_PROBE,
  control,
  median,
  runBench,
  settledAt,
  signedInContext,
  signIn,
  withBuildsBench,
  withPageBench,
} from "../support/pageBench.mjs";
import { dataFloor, frameSummary, pageWeight, recordReads, scrollFrames } from "../support/pageGrowth.mjs";

const EVENTS = Number(benchOption("events", "10446"));
const RUNS = Number(benchOption("runs", "3"));
const SCALES = benchOption("scales", "1,10").split(",").map(Number);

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

const HEADER =
  "size, build          | first draw | data floor | ratio | elements | scrolled | heap MiB | frame median / max | > 50 ms";

function printRow(label, runs) {
  const at = (key) => median(runs.map((entry) => entry[key]));
  console.log(
    `${label.padEnd(20)} | ${at("drawn").toFixed(0).padStart(7)} ms | ${at("floor").toFixed(0).padStart(7)} ms | ${(at("drawn") / at("floor")).toFixed(2).padStart(4)}× | ${String(at("elements")).padStart(8)} | ${String(at("scrolled")).padStart(8)} | ${at("heap").toFixed(1).padStart(8)} | ${at("median").toFixed(1).padStart(6)} / ${at("max").toFixed(1).padStart(6)} ms | ${String(at("slow")).padStart(7)}`,
  );
}

async function single() {
  await withPageBench({ name: "calendar-growth", controls: true }, async ({ server, origin, browser }) => {
    console.log(`\nCalendar month view in Chromium, median of ${RUNS} runs`);
    console.log(HEADER);
    for (const scale of SCALES) {
      await prepare(server, origin, EVENTS * scale);
      const runs = [];
      for (let run = 0; run < RUNS; run += 1) runs.push(await measureRun(browser, origin));
      printRow(`${scale}× +${EVENTS * scale}`, runs);
      console.log(`  ${runs[0].counts}`);
    }
  });
}

async function compare(builds, port) {
  await withBuildsBench({ name: "calendar-growth", port, controls: true }, async ({ server, origin, browser, serve }) => {
    console.log(`\nCalendar month view in Chromium, median of ${RUNS} runs, builds taking turns`);
    console.log(HEADER);
    for (const scale of SCALES) {
      await prepare(server, origin, EVENTS * scale);
      const runs = new Map(builds.map(([name]) => [name, []]));
      for (let run = 0; run < RUNS; run += 1) {
        for (const [name, dir] of run % 2 === 0 ? builds : [...builds].reverse()) {
          await serve(dir);
          runs.get(name).push(await measureRun(browser, origin));
        }
      }
      for (const [name] of builds) printRow(`${scale}×, ${name}`, runs.get(name));
      console.log(`  +${EVENTS * scale} events: ${runs.get(builds[0][0])[0].counts}`);
    }
  });
}

const builds = buildsOption();
runBench(() => (builds ? compare(builds, Number(benchOption("port", "8963"))) : single()));
