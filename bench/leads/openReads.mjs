// Leads page requests and first rows, in Debian's Chromium against the stand-in
// grown to a contracting business's size (5,400 leads, 1×) or ten times that:
//   - the requests the page sends from navigation until the network has been
//     quiet for 2 s, and how many of them read one lead's activities;
//   - first rows: ms from navigation start to the first lead card;
//   - the data-alone floor beside it: in a blank page of the same origin, ms
//     from navigation start until GET /leads has been fetched and parsed;
//   - DOM elements and the JS heap once the page has settled.
//
//   node bench/leads/openReads.mjs [--scale 1] [--runs 3]
//
// A measurement, not a test.
import { benchOption, median, runBench, signedInContext, withPageBench } from "../support/pageBench.mjs";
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
  const figures = await page.evaluate(() => ({
    elements: document.getElementsByTagName("*").length,
    heap: /** @type {any} */ (performance).memory?.usedJSHeapSize ?? null,
  }));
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
    requests: sent.length,
    activityReads: sent.filter((pathname) => /^\/api\/v1\/leads\/\d+\/activities$/.test(pathname)).length,
    ...figures,
  };
}

async function main() {
  await withPageBench({ name: "leads-open-reads", controls: true }, async ({ origin, browser }) => {
    const runs = [];
    for (let run = 0; run < RUNS; run += 1) runs.push(await openLeads(browser, origin, await prepare(origin, LEADS)));
    const at = (key) => median(runs.map((entry) => entry[key]));
    console.log(`\nLeads page with ${LEADS} leads (${SCALE}×) in Chromium, median of ${RUNS} runs`);
    console.log(`requests until quiet: ${at("requests")} (activity reads: ${at("activityReads")})`);
    console.log(
      `first rows ${at("rows").toFixed(0)} ms after navigation; data-alone floor ${at("floor").toFixed(0)} ms = ${(at("rows") / at("floor")).toFixed(2)}× (target ≤ 1.5×)`,
    );
    console.log(`settled: ${at("elements")} DOM elements, heap ${(at("heap") / 2 ** 20).toFixed(1)} MiB`);
  });
}

runBench(main);
