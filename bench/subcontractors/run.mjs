// Subcontractors page benchmark in Debian's Chromium with the built interface
// and the stand-in: with "All Businesses" chosen, how long the list, tiles and
// compliance issues take to draw after the register answer arrives, and how
// long a switch between Active and Archived takes from the click to the drawn
// page (the answer fetched from the loopback stand-in included). The seeded
// demo data is the yardstick; the load adds 2,000 subcontractors (a test
// control of the stand-in).
//
//   node bench/subcontractors/run.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import {
  ACTION_PROBE,
  ANSWER_PROBE,
  benchOption,
  CHANGE_PROBE,
  control,
  medianMaxCell as cell,
  runBench,
  settledAt,
  signedInContext,
  signIn,
  withPageBench,
} from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "5"));
const TARGET_MS = 300;
const LOAD = 2000;

async function measure(browser, origin, label, loaded) {
  await control(origin, "POST", "/__control/reset");
  const total = loaded
    ? (await control(origin, "POST", "/api/v1/__test__/subcontractors/load", { count: LOAD })).subcontractors
    : null;
  const draws = [];
  const archived = [];
  const active = [];
  for (let run = 0; run < RUNS; run += 1) {
    const token = await signIn(origin);
    // Only the page itself counts, not the application shell around it.
    const context = await signedInContext(browser, origin, token, {
      probes: [
        [ANSWER_PROBE, String.raw`/subcontractors(\?|$)`],
        [ACTION_PROBE, ["change", "click"]],
        [CHANGE_PROBE, true],
      ],
    });
    const page = await context.newPage();
    await page.goto("/app/subcontractors");
    await page.getByRole("heading", { name: "Subcontractor Manager", level: 1 }).waitFor();
    await page.locator("[data-page-header]").getByRole("combobox", { name: "Workspace" }).selectOption("all");
    await page.waitForFunction(() => window.__answeredAt > window.__actedAt);
    await page.getByRole("region", { name: "Payment totals" }).waitFor();
    const drawnAt = await settledAt(page);
    draws.push(drawnAt - (await page.evaluate(() => window.__answeredAt)));

    await page.getByRole("button", { name: "Archived", exact: true }).click();
    archived.push((await settledAt(page)) - (await page.evaluate(() => window.__actedAt)));
    await page.getByRole("button", { name: "Active", exact: true }).click();
    active.push((await settledAt(page)) - (await page.evaluate(() => window.__actedAt)));
    await context.close();
  }
  return { label: total ? `${label} (${total} listed)` : label, draws, archived, active };
}

async function main() {
  await withPageBench({ name: "subcontractors", controls: true }, async ({ origin, browser }) => {
    const rows = [
      await measure(browser, origin, "seeded demo data", false),
      await measure(browser, origin, `+${LOAD} subcontractors`, true),
    ];
    console.log(`\nSubcontractors page, All Businesses, median of ${RUNS} runs (max in brackets)`);
    console.log("data                                  | draw after answer    | to Archived          | back to Active");
    for (const row of rows)
      console.log(`${row.label.padEnd(37)} | ${cell(row.draws)} | ${cell(row.archived)} | ${cell(row.active)}`);
    console.log(`targets with the load: each ≤ ${TARGET_MS} ms`);
  });
}

runBench(main);
