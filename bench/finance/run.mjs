// Finance page benchmark in Debian's Chromium with the built interface and the
// stand-in: a search keystroke in the supplier price list (filter, count and the
// first 100 rows), an import preview drawn after its answer (and, apart, the
// refresh of every finance list that ends each action), and the audit
// history drawn after its answer. The seeded business (about 100 products of the
// first supplier, a 20-row price file, a handful of events) is the yardstick;
// the load adds 5,000 products to the first supplier and 5,000 events, and
// previews a 5,000-row price file. Targets at 5,000: each ≤ 300 ms.
//
//   node bench/finance/run.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import financeSeed from "../../local-service/src/store/seed/finance.mjs";
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import {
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
const LOAD = 5000;

// In the page: when the last preview or history answer was read, and when the user last typed.
const PAGE_PROBES = () => {
  const originalFetch = window.fetch.bind(window);
  window.__answeredAt = {};
  window.__typedAt = 0;
  window.fetch = async (input, init) => {
    const response = await originalFetch(input, init);
    const kind = /\/imports\/preview$/.test(String(input)) ? "preview" : /\/history$/.test(String(input)) ? "history" : null;
    if (kind) {
      await response.clone().arrayBuffer();
      window.__answeredAt[kind] = performance.now();
    }
    return response;
  };
  document.addEventListener("keydown", () => (window.__typedAt = performance.now()), { capture: true });
  // The frame after the import review's count line ("Add n · Update n · …") is put in.
  window.__reviewShownAt = 0;
  new MutationObserver((records) => {
    const shown = records.some((record) => [...record.addedNodes].some((node) => node.textContent?.startsWith("Add ")));
    if (shown) requestAnimationFrame(() => (window.__reviewShownAt = performance.now()));
  }).observe(document, { childList: true, subtree: true });
};

/** The frame of the last change after the answer of `kind`, once the page is quiet. */
async function drawnAfterAnswer(page, kind) {
  await page.waitForFunction((name) => window.__answeredAt[name] > 0, kind);
  const answeredAt = await page.evaluate((name) => window.__answeredAt[name], kind);
  await page.waitForFunction((at) => window.__changedAt > at, answeredAt);
  return (await settledAt(page)) - answeredAt;
}

function priceFile(rows) {
  const lines = ["SKU,Description,Unit,Unit Price,Specification Key"];
  for (let index = 0; index < rows; index += 1)
    lines.push(
      `BENCH-${index},Bench board ${index},each,${(index % 90) + 1}.${String(index % 100).padStart(2, "0")},BENCH-${index % 40}`,
    );
  return Buffer.from(`${lines.join("\n")}\n`);
}

async function openTool(page, label) {
  await page.getByRole("button", { name: /Tools/ }).click();
  await page.getByRole("menuitem", { name: label }).click();
}

async function measure(browser, server, origin, loaded) {
  await control(origin, "POST", "/__control/reset");
  if (loaded) financeSeed.grow(server.store, seedContext(server.store.now()), { count: LOAD, customerId: 1 });
  const file = priceFile(loaded ? LOAD : 20);
  const rows = { search: [], preview: [], refreshed: [], history: [] };
  let sizes = "";
  for (let run = 0; run < RUNS; run += 1) {
    const token = await signIn(origin);
    const context = await signedInContext(browser, origin, token, { probes: [PAGE_PROBES, [CHANGE_PROBE, true]] });
    const page = await context.newPage();
    await page.goto("/app/finance");
    await openTool(page, "Supplier Library");
    const search = page.getByRole("textbox", { name: "Search materials, SKU or specification" });
    await search.click();
    await settledAt(page);
    // One keystroke that narrows the list: the count and the first 100 rows are drawn again.
    await page.keyboard.type("1");
    rows.search.push((await settledAt(page)) - (await page.evaluate(() => window.__typedAt)));
    if (run === 0)
      sizes = (await page.getByText(/matching products\./).textContent()).replace(
        " Showing the first 100.",
        " after the keystroke",
      );

    await page.getByText("Import Supplier Prices").click();
    await page
      .getByLabel("Upload CSV / XLSX (5 MB maximum)")
      .setInputFiles({ name: "bench.csv", mimeType: "text/csv", buffer: file });
    await page.getByRole("button", { name: "Preview import" }).click();
    // The frame in which the review (counts and table) first shows, then the end of the
    // lists' refresh that every finance action ends with.
    rows.refreshed.push(await drawnAfterAnswer(page, "preview"));
    rows.preview.push(await page.evaluate(() => window.__reviewShownAt - window.__answeredAt.preview));

    await openTool(page, "Audit History");
    rows.history.push(await drawnAfterAnswer(page, "history"));
    await context.close();
  }
  const label = loaded ? `+${LOAD}` : "seeded";
  console.log(
    `${label.padEnd(7)} | ${cell(rows.search)} | ${cell(rows.preview)} | ${cell(rows.refreshed)} | ${cell(rows.history)} | ${sizes}, ${file.length} bytes of price file`,
  );
}

async function main() {
  await withPageBench({ name: "finance", controls: true }, async ({ server, origin, browser }) => {
    console.log(
      `\nFinance page in Chromium, median (max) of ${RUNS} runs; the seeded business is the yardstick for the grown one`,
    );
    console.log("data    | search keystroke    | import preview draw | lists refreshed     | history draw        | sizes");
    for (const loaded of [false, true]) await measure(browser, server, origin, loaded);
    console.log(`target with ${LOAD}: each ≤ ${TARGET_MS} ms`);
  });
}

runBench(main);
