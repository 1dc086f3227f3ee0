// Billing benchmark in Debian's Chromium with the built interface and the
// stand-in: pressing "Payments" until the tab is drawn (every payment of every
// invoice gathered and sorted newest first, the first 100 drawn). The seeded
// business (about twenty invoices) is the yardstick; the load adds 1,000
// invoices holding 5,000 payments. Target at the load: ≤ 300 ms.
// (The remaining-to-invoice sum over 10,000 invoices, checked against a BigInt
// sum, is in financeLists.bench.tsx.)
//
//   node bench/finance/billing.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import { growInvoices } from "../../local-service/src/store/seed/financeInvoices.mjs";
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
const INVOICES = 1000;
const PAYMENTS_PER_INVOICE = 5;

// In the page: when the user last pressed a button.
const PRESS_PROBE = () => {
  window.__pressedAt = 0;
  document.addEventListener("pointerdown", () => (window.__pressedAt = performance.now()), { capture: true });
};

async function measure(browser, server, origin, loaded) {
  await control(origin, "POST", "/__control/reset");
  if (loaded)
    growInvoices(server.store, seedContext(server.store.now()), {
      customerId: 1,
      count: INVOICES,
      paymentsPer: PAYMENTS_PER_INVOICE,
    });
  const times = [];
  let sizes = "";
  for (let run = 0; run < RUNS; run += 1) {
    const context = await signedInContext(browser, origin, await signIn(origin), { probes: [PRESS_PROBE, [CHANGE_PROBE, true]] });
    const page = await context.newPage();
    await page.goto("/app/finance");
    await page.getByRole("heading", { name: "Estimates", level: 2 }).waitFor();
    await settledAt(page);
    await page
      .getByRole("navigation", { name: "Estimating workspace" })
      .getByRole("button", { name: "Payments", exact: true })
      .click();
    await page.getByRole("heading", { name: "Payments", level: 2 }).waitFor();
    times.push((await settledAt(page)) - (await page.evaluate(() => window.__pressedAt)));
    if (run === 0) {
      const more = await page
        .getByRole("button", { name: /^Show more/ })
        .textContent()
        .catch(() => "");
      sizes = more ? more.replace("Show more ", "payments drawn ") : `${await page.locator("section li").count()} payments drawn`;
    }
    await context.close();
  }
  console.log(
    `${(loaded ? `+${INVOICES} invoices, +${INVOICES * PAYMENTS_PER_INVOICE} payments` : "seeded").padEnd(34)} | ${cell(times)} | ${sizes}`,
  );
}

async function main() {
  await withPageBench({ name: "billing", controls: true }, async ({ server, origin, browser }) => {
    console.log(
      `\nPayments tab in Chromium, median (max) of ${RUNS} runs; the seeded business is the yardstick for the grown one`,
    );
    console.log("data                               | press to drawn      | sizes");
    for (const loaded of [false, true]) await measure(browser, server, origin, loaded);
    console.log(`target with ${INVOICES} invoices and ${INVOICES * PAYMENTS_PER_INVOICE} payments: ≤ ${TARGET_MS} ms`);
  });
}

runBench(main);
