// The leads page opened from inside the application, in Debian's Chromium
// against the stand-in grown to 5,400 leads (1×) or ten times that: the user is
// on another page (the application started and settled) and follows the
// sidebar's Leads link.
//   - first rows: ms from the click to the first lead card;
//   - the data-alone floor beside it: in a blank page of the same origin, ms
//     from the start of GET /leads until its answer has been fetched and parsed,
//     the quicker of json() and the bytes decoded and parsed (each also printed);
//   - GET /leads sent and answered, in ms after the click;
//   - the page drawn again with its list held: the draw alone.
// openReads.mjs measures the other way in: a first visit to /app/leads, which
// includes the application's own start.
//
//   node bench/leads/inAppOpen.mjs [--scale 1] [--runs 5] [--from /app/settings]
//   node bench/leads/inAppOpen.mjs --port 8963 --builds before=DIR_A,after=DIR_B [--scale 1] [--runs 5]
//
// A measurement, not a test.
import { benchOption, median, runBench, withBenchBuilds } from "../support/pageBench.mjs";
import { prepare } from "./calendarSyncSetup.mjs";
import { openLeadsInChromium, redrawLine } from "./inAppOpenChromium.mjs";

const SCALE = Number(benchOption("scale", "1"));
const RUNS = Number(benchOption("runs", "5"));
const FROM = benchOption("from", "/app/settings");
const LEADS = 5400 * SCALE;

function report(label, runs) {
  const at = (key) => median(runs.map((entry) => entry[key]));
  console.log(
    `\n${label || "this build"}: leads page opened from ${FROM}, ${LEADS} leads (${SCALE}×), Chromium, median of ${runs.length} runs`,
  );
  console.log(
    `first rows ${at("rows").toFixed(0)} ms after the click; data-alone floor ${at("floor").toFixed(0)} ms = ${(at("rows") / at("floor")).toFixed(2)}× (target ≤ 1.5×)`,
  );
  console.log(
    `floor read with json() ${at("jsonFloor").toFixed(0)} ms, as bytes then parsed ${at("bytesFloor").toFixed(0)} ms; per-run ratio median ${median(runs.map((entry) => entry.rows / entry.floor)).toFixed(2)}×`,
  );
  console.log(`GET /leads sent ${at("listSent").toFixed(0)} ms, answered ${at("listAnswered").toFixed(0)} ms after the click`);
  console.log(redrawLine(at("redraw"), at("floor")));
}

runBench(() =>
  withBenchBuilds({ name: "leads-in-app-open", port: 8963, controls: true }, async ({ origin, browser, takeTurns }) => {
    const results = await takeTurns(RUNS, async () => openLeadsInChromium(browser, origin, await prepare(origin, LEADS), FROM));
    for (const [name, runs] of results) report(name, runs);
  }),
);
