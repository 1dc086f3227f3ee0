// The leads page opened from inside the application, in a Chromium driven
// without network inspection (bareChromium.mjs) and, taking turns with it, in
// one with the inspection on, as Playwright drives every page: a fresh browser
// settles on /app/settings signed in and follows the sidebar's Leads link.
// (openReads.mjs measures the other way in: a first visit to /app/leads, which
// includes the application's own start.)
//   - first rows: ms from the click to the first lead card;
//   - the data-alone floor in the same browser: in a blank page of the origin,
//     GET /leads fetched and parsed, the quicker of json() and the bytes
//     decoded and parsed;
//   - GET /leads sent and answered, in ms after the click;
//   - the page drawn again with its list held (back to /app/settings, the link
//     once more): the draw alone, which a page that draws its rows once the
//     list is in adds to the list's own time whatever it does.
//
//   node bench/leads/bareInAppOpen.mjs [--scale 1] [--runs 5]
//   node bench/leads/bareInAppOpen.mjs --port 8964 --builds name=DIR [--scale 1] [--runs 5]
//
// A measurement, not a test.
import { INSPECTION_WAYS, inspectionWaysOfRun, launchBareChromium } from "../support/bareChromium.mjs";
import { CHANGE_PROBE, TOKEN_PROBE, benchOption, median, runBench, withBenchBuilds } from "../support/pageBench.mjs";
import { prepare } from "./calendarSyncSetup.mjs";
import { LEADS_LINK, leadsReadAfter, redrawLine, timedListRead } from "./inAppOpenChromium.mjs";

const SCALE = Number(benchOption("scale", "1"));
const RUNS = Number(benchOption("runs", "5"));
const FROM = "/app/settings";
const LEADS = 5400 * SCALE;

/** In the page: true once on `path` with `link` drawn, nothing changed for 300 ms and no resource loaded for 500 ms. */
function settledWithLink([path, link]) {
  const now = performance.now();
  const loads = /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource"));
  const lastLoad = Math.max(0, ...loads.map((entry) => entry.responseEnd));
  return (
    location.pathname === path &&
    document.querySelector(link) !== null &&
    now - window.__changedAt >= 300 &&
    now - lastLoad >= 500
  );
}

/** In the page: clicks `link`; the page's clock at the click and at the first lead card (looked for each frame). */
async function openByLink(link) {
  const clickAt = performance.now();
  /** @type {HTMLElement} */ (document.querySelector(link)).click();
  const rowsAt = await new Promise((resolve) => {
    const look = () =>
      document.querySelector("article[data-lead-id]") ? resolve(performance.now()) : requestAnimationFrame(look);
    requestAnimationFrame(look);
  });
  return { clickAt, rowsAt };
}

async function openLeads(origin, token, network) {
  const browser = await launchBareChromium();
  try {
    const tab = await browser.openTab({
      network,
      initScripts: [
        [TOKEN_PROBE, token],
        [CHANGE_PROBE, false],
      ],
    });
    await tab.goto(`${origin}${FROM}`);
    await tab.waitFor(settledWithLink, [FROM, LEADS_LINK]);
    const { clickAt, rowsAt } = await tab.evaluate(openByLink, LEADS_LINK);
    const list = await tab.evaluate(leadsReadAfter, clickAt);
    await tab.evaluate(() => history.back());
    await tab.waitFor(settledWithLink, [FROM, LEADS_LINK]);
    const again = await tab.evaluate(openByLink, LEADS_LINK);
    await tab.goto(`${origin}/icon.svg`);
    await tab.waitFor(() => document.readyState === "complete" && location.pathname === "/icon.svg");
    const floor = Math.min(
      await tab.evaluate(timedListRead, { token, asJson: true }),
      await tab.evaluate(timedListRead, { token, asJson: false }),
    );
    return {
      rows: rowsAt - clickAt,
      sent: list.sent - clickAt,
      answered: list.answered - clickAt,
      floor,
      redraw: again.rowsAt - again.clickAt,
    };
  } finally {
    await browser.close();
  }
}

function report(label, runs) {
  const at = (key) => median(runs.map((entry) => entry[key]));
  console.log(
    `${label.padEnd(27)} first rows ${at("rows").toFixed(0).padStart(5)} ms; floor ${at("floor").toFixed(0).padStart(5)} ms = ${(at("rows") / at("floor")).toFixed(2)}× (target ≤ 1.5×; runs: ${runs.map((entry) => (entry.rows / entry.floor).toFixed(2)).join(", ")}); GET /leads sent ${at("sent").toFixed(0)} ms, answered ${at("answered").toFixed(0)} ms`,
  );
  console.log(`${"".padEnd(27)} ${redrawLine(at("redraw"), at("floor"))}`);
}

runBench(() =>
  withBenchBuilds(
    { name: "leads-bare-in-app-open", port: 8964, controls: true, withBrowser: false },
    async ({ origin, takeTurns }) => {
      const results = await takeTurns(RUNS, async (run) => {
        const token = await prepare(origin, LEADS);
        const figures = {};
        for (const [label, network] of inspectionWaysOfRun(run)) figures[label] = await openLeads(origin, token, network);
        return figures;
      });
      for (const [build, runs] of results) {
        console.log(
          `\n${build || "this build"}: leads page opened from ${FROM}, ${LEADS} leads (${SCALE}×), Chromium, median of ${runs.length} runs`,
        );
        for (const [label] of INSPECTION_WAYS)
          report(
            label,
            runs.map((figures) => figures[label]),
          );
      }
    },
  ),
);
