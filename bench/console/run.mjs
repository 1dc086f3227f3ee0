// Operator console benchmark: how long the customer list takes to draw after
// the service's answer, and how long one keystroke in its search takes to
// filter and draw, in Debian's Chromium with the built interface. The list's
// answer is served by the page's network layer, so only the interface is
// measured. Each size runs in the same browser, the small list being the
// yardstick for the large one.
//
//   node bench/console/run.mjs [--sizes 20,2000] [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import { benchOption, CHANGE_PROBE, median, runBench, settledAt, signedInContext, withPageBench } from "../support/pageBench.mjs";
import { OPERATOR, syntheticCustomers } from "./customers.mjs";

const SIZES = benchOption("sizes", "20,2000").split(",").map(Number);
const RUNS = Number(benchOption("runs", "5"));
const QUERY = "harbor 1";
const TARGETS = { draw: 300, keystroke: 50 };

// In the page: the moment the list's answer arrives and the moment of each key
// press (the frame after the latest change of the document comes from CHANGE_PROBE).
const PAGE_PROBES = () => {
  const originalFetch = window.fetch.bind(window);
  window.__customersAnsweredAt = null;
  window.__keyAt = null;
  window.fetch = async (input, init) => {
    const response = await originalFetch(input, init);
    if (String(input).endsWith("/console/customers")) {
      // The answer counts as arrived once its whole body is here.
      await response.clone().arrayBuffer();
      window.__customersAnsweredAt = performance.now();
    }
    return response;
  };
  document.addEventListener("keydown", () => (window.__keyAt = performance.now()), { capture: true });
};

// Nothing changes for this long before a frame counts as the last one.
const QUIET_MS = 250;

async function measureSize(browser, serviceUrl, size) {
  const customers = JSON.stringify(syntheticCustomers(size));
  const draws = [];
  const keystrokes = [];
  for (let run = 0; run < RUNS; run += 1) {
    // The whole document counts: the answer is served by the page's network layer.
    const context = await signedInContext(browser, serviceUrl, "bench-token", { probes: [PAGE_PROBES, [CHANGE_PROBE, false]] });
    await context.route("**/api/v1/**", (route) => {
      const { pathname } = new URL(route.request().url());
      if (pathname.endsWith("/auth/me")) return route.fulfill({ json: OPERATOR });
      if (pathname.endsWith("/console/customers")) return route.fulfill({ body: customers, contentType: "application/json" });
      return route.fulfill({ status: 404, json: { detail: "Not found" } });
    });
    const page = await context.newPage();
    await page.goto("/console/customers");
    await page.getByRole("article").first().waitFor();
    const drawnAt = await settledAt(page, QUIET_MS);
    const answeredAt = await page.evaluate(() => window.__customersAnsweredAt);
    draws.push(drawnAt - answeredAt);

    const search = page.getByRole("searchbox", { name: "Search customers" });
    await search.click();
    for (const character of QUERY) {
      await page.keyboard.type(character);
      const filteredAt = await settledAt(page, QUIET_MS);
      keystrokes.push(filteredAt - (await page.evaluate(() => window.__keyAt)));
    }
    await context.close();
  }
  return {
    size,
    draw: median(draws),
    drawMax: Math.max(...draws),
    keystroke: median(keystrokes),
    keystrokeMax: Math.max(...keystrokes),
  };
}

async function main() {
  await withPageBench({ name: "console" }, async ({ origin, browser }) => {
    const results = [];
    for (const size of SIZES) results.push(await measureSize(browser, origin, size));
    console.log(`\nCustomer list, median of ${RUNS} runs (max in brackets); keystrokes typing "${QUERY}"`);
    console.log("customers | draw after answer | per keystroke");
    for (const row of results) {
      console.log(
        `${String(row.size).padStart(9)} | ${row.draw.toFixed(1).padStart(8)} ms (${row.drawMax.toFixed(1)}) | ${row.keystroke.toFixed(1).padStart(6)} ms (${row.keystrokeMax.toFixed(1)})`,
      );
    }
    console.log(`targets at 2000: draw ≤ ${TARGETS.draw} ms, keystroke ≤ ${TARGETS.keystroke} ms`);
  });
}

runBench(main);
