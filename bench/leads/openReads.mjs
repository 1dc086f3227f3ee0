// Leads page requests and first rows, in Debian's Chromium against the stand-in
// grown to a contracting business's size (5,400 leads, 1×) or ten times that:
//   - the requests the page sends from navigation until the network has been
//     quiet for 2 s, and how many of them read one lead's activities;
//   - first rows: ms from navigation start to the first lead card;
//   - the data-alone floor beside it: in a blank page of the same origin, ms
//     from navigation start until GET /leads has been fetched and parsed;
//   - DOM elements and the JS heap once the page has settled;
//   - where the time before first rows goes: ms from navigation start to the
//     first API request of any kind (the application's start), to GET /leads
//     sent, and to its answer received.
//
//   node bench/leads/openReads.mjs [--scale 1] [--runs 3]
//
// Two builds side by side, taking turns run by run (each built beforehand for
// the same address, e.g. VELMORA_API_BASE_URL=http://127.0.0.1:8963/api/v1 npx vite build --outDir DIR):
//   node bench/leads/openReads.mjs --port 8963 --builds before=DIR_A,after=DIR_B [--scale 1] [--runs 3]
//
// A measurement, not a test.
import {
  benchOption,
  buildsOption,
  median,
  runBench,
  signedInContext,
  withBuildsBench,
  withPageBench,
} from "../support/pageBench.mjs";
import { prepare } from "./calendarSyncSetup.mjs";

const SCALE = Number(benchOption("scale", "1"));
const RUNS = Number(benchOption("runs", "3"));
const LEADS = 5400 * SCALE;

async function openLeads(browser, origin, token) {
  const context = await signedInContext(browser, origin, token);
  const page = await context.newPage();
  const sent = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.pathname.startsWith("/api/v1/")) sent.push(url.pathname);
  });
  await page.goto("/app/leads");
  const firstRows = await page.waitForFunction(
    () => (document.querySelector("article[data-lead-id]") ? performance.now() : 0),
    null,
    { timeout: 300_000, polling: "raf" },
  );
  const rows = await firstRows.jsonValue();
  // Quiet network: no new request for 2 s.
  for (let count = -1; count !== sent.length;) {
    count = sent.length;
    await page.waitForTimeout(2000);
  }
  // The floor's own read below is not the page's.
  const pageSent = [...sent];
  const figures = await page.evaluate(() => {
    const reads = /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource")).filter((entry) =>
      new URL(entry.name).pathname.startsWith("/api/v1/"),
    );
    const list = reads.find((entry) => new URL(entry.name).pathname === "/api/v1/leads");
    return {
      elements: document.getElementsByTagName("*").length,
      heap: /** @type {any} */ (performance).memory?.usedJSHeapSize ?? null,
      firstRequest: Math.min(...reads.map((entry) => entry.startTime)),
      listSent: list?.startTime ?? NaN,
      listAnswered: list?.responseEnd ?? NaN,
    };
  });
  // The floor: the same list answer fetched and parsed in a blank page of the origin.
  await page.goto("/icon.svg");
  const floor = await page.evaluate(async (value) => {
    const answer = await fetch("/api/v1/leads", { headers: { Authorization: `Bearer ${value}` } });
    await answer.json();
    return performance.now();
  }, token);
  await context.close();
  return {
    rows,
    floor,
    requests: pageSent.length,
    listReads: pageSent.filter((pathname) => pathname === "/api/v1/leads").length,
    activityReads: pageSent.filter((pathname) => /^\/api\/v1\/leads\/\d+\/activities$/.test(pathname)).length,
    ...figures,
  };
}

function report(label, runs) {
  const at = (key) => median(runs.map((entry) => entry[key]));
  console.log(`\n${label}: leads page with ${LEADS} leads (${SCALE}×) in Chromium, median of ${runs.length} runs`);
  console.log(
    `requests until quiet: ${at("requests")} (lead list reads: ${at("listReads")}, activity reads: ${at("activityReads")})`,
  );
  console.log(
    `first rows ${at("rows").toFixed(0)} ms after navigation; data-alone floor ${at("floor").toFixed(0)} ms = ${(at("rows") / at("floor")).toFixed(2)}× (target ≤ 1.5×)`,
  );
  console.log(
    `first API request ${at("firstRequest").toFixed(0)} ms; GET /leads sent ${at("listSent").toFixed(0)} ms, answered ${at("listAnswered").toFixed(0)} ms`,
  );
  console.log(`settled: ${at("elements")} DOM elements, heap ${(at("heap") / 2 ** 20).toFixed(1)} MiB`);
}

async function main() {
  const builds = buildsOption();
  if (builds === null) {
    await withPageBench({ name: "leads-open-reads", controls: true }, async ({ origin, browser }) => {
      const runs = [];
      for (let run = 0; run < RUNS; run += 1) runs.push(await openLeads(browser, origin, await prepare(origin, LEADS)));
      report("this build", runs);
    });
    return;
  }
  const port = Number(benchOption("port", "8963"));
  await withBuildsBench({ name: "leads-open-reads", port, controls: true }, async ({ origin, browser, serve }) => {
    const runs = new Map(builds.map(([name]) => [name, []]));
    for (let run = 0; run < RUNS; run += 1) {
      for (const [name, dir] of builds) {
        await serve(dir);
        runs.get(name).push(await openLeads(browser, origin, await prepare(origin, LEADS)));
      }
    }
    for (const [name] of builds) report(name, runs.get(name));
  });
}

runBench(main);
