// "Convert to Project" on the demo account (the seeded 400 leads), in Debian's
// Chromium against the stand-in: from the click on the card's button
//   - to the projects page's address (the conversion, the page's refresh of
//     every list a write can change, and the navigation: target 1 s), and
//   - to the new project's name drawn on the projects page;
// and the API requests sent meanwhile. Each run starts from the seed.
//
//   node bench/leads/convert.mjs [--runs 3]
//
// Two builds side by side, taking turns run by run (each built beforehand for
// the same address, e.g. VELMORA_API_BASE_URL=http://127.0.0.1:8964/api/v1 npx vite build --outDir DIR):
//   node bench/leads/convert.mjs --port 8964 --builds before=DIR_A,after=DIR_B [--runs 3]
//
// A measurement, not a test.
import {
  benchOption,
  buildsOption,
  control,
  median,
  runBench,
  signIn,
  signedInContext,
  withBuildsBench,
  withPageBench,
} from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "3"));
const TARGET_MS = 1000;

async function convertOnce(browser, origin) {
  await control(origin, "POST", "/__control/reset");
  const token = await signIn(origin);
  const leads = await (await fetch(`${origin}/api/v1/leads`, { headers: { Authorization: `Bearer ${token}` } })).json();
  const lead = leads.find((candidate) => candidate.status !== "converted" && !candidate.archived_at);
  const context = await signedInContext(browser, origin, token);
  const page = await context.newPage();
  await page.goto("/app/leads");
  await page.getByRole("searchbox", { name: "Search leads" }).fill(lead.customer_name);
  const card = page.locator(`article[data-lead-id="${lead.id}"]`);
  await card.getByRole("button", { name: `Expand lead ${lead.customer_name}` }).click();
  const convert = card.getByRole("button", { name: "Convert to Project" });
  await convert.waitFor();
  // Whatever the page still reads after opening is not the conversion's.
  await page.waitForLoadState("networkidle");
  const sent = [];
  page.on("request", (request) => {
    if (new URL(request.url()).pathname.startsWith("/api/v1/")) sent.push(request);
  });
  await page.evaluate(() => {
    window.__clickedAt = 0;
    document.addEventListener("click", () => (window.__clickedAt ||= performance.now()), { capture: true });
  });
  await convert.click();
  const atAddress = await page.waitForFunction(
    () => (location.pathname === "/app/projects" ? performance.now() - window.__clickedAt : 0),
    null,
    { timeout: 60_000, polling: "raf" },
  );
  const address = await atAddress.jsonValue();
  const sentByAddress = sent.length;
  const name = lead.project_name || lead.customer_name;
  const drawn = await page.waitForFunction(
    (text) => (document.querySelector("main")?.textContent?.includes(text) ? performance.now() - window.__clickedAt : 0),
    name,
    { timeout: 60_000, polling: "raf" },
  );
  // The last run's requests, each with its start and end in ms after the click.
  const timings = await page.evaluate(() =>
    /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource"))
      .filter((entry) => entry.startTime >= window.__clickedAt && new URL(entry.name).pathname.startsWith("/api/v1/"))
      .map(
        (entry) =>
          `${new URL(entry.name).pathname} ${(entry.startTime - window.__clickedAt).toFixed(0)}–${(entry.responseEnd - window.__clickedAt).toFixed(0)} ms`,
      ),
  );
  const figures = { address, drawn: await drawn.jsonValue(), requests: sentByAddress, sent: timings };
  await context.close();
  return figures;
}

function report(label, runs) {
  const at = (key) => median(runs.map((entry) => entry[key]));
  console.log(`\n${label}: Convert to Project on the demo account in Chromium, median of ${runs.length} runs`);
  console.log(`projects page's address ${at("address").toFixed(0)} ms after the click (target ≤ ${TARGET_MS} ms)`);
  console.log(`new project's name drawn ${at("drawn").toFixed(0)} ms after the click`);
  console.log(`API requests by the address: ${at("requests")}; the last run's, until its name was drawn:`);
  console.log(runs.at(-1).sent.join("\n"));
}

async function main() {
  const builds = buildsOption();
  if (builds === null) {
    await withPageBench({ name: "leads-convert", controls: true }, async ({ origin, browser }) => {
      const runs = [];
      for (let run = 0; run < RUNS; run += 1) runs.push(await convertOnce(browser, origin));
      report("this build", runs);
    });
    return;
  }
  const port = Number(benchOption("port", "8964"));
  await withBuildsBench({ name: "leads-convert", port, controls: true }, async ({ origin, browser, serve }) => {
    const runs = new Map(builds.map(([name]) => [name, []]));
    for (let run = 0; run < RUNS; run += 1) {
      for (const [name, dir] of builds) {
        await serve(dir);
        runs.get(name).push(await convertOnce(browser, origin));
      }
    }
    for (const [name] of builds) report(name, runs.get(name));
  });
}

runBench(main);
