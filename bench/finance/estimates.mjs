// Estimate benchmark. In Debian's Chromium with the built interface and the
// stand-in: a keystroke in a line of a 500-line estimate until the editor is
// drawn again (20 lines the yardstick), a 2,000-line customer document drawn
// in the preview of a finance reader (20 lines the yardstick), and the editor
// opened on 20, 500 and 2,000 lines: ms from the click to the settled page, and
// the page's elements once settled, with "Supplier Tools" closed and opened
// (an editor bounded by its pages stays flat past 100 lines). In Node: the
// stand-in's calculation of 10,000 supplier-priced lines, checked to the cent
// against a separate BigInt reference (500 lines the yardstick).
// Targets: 50 ms, 300 ms and 200 ms.
//
//   node bench/finance/estimates.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. Builds made beforehand,
// side by side, taking turns (each built for http://127.0.0.1:PORT/api/v1):
//   node bench/finance/estimates.mjs --port 19462 --builds before=DIR_A,after=DIR_B
//
// A measurement, not a test.
import assert from "node:assert/strict";
import { performance } from "node:perf_hooks";
import { calculateEstimate } from "../../local-service/src/shared/estimateMath.mjs";
import { PRODUCTS, SUPPLIERS } from "../../local-service/src/store/seed/finance.mjs";
import { estimateDraft } from "../../local-service/src/store/seed/financeDocuments.mjs";
import {
  benchOption,
  CHANGE_PROBE,
  DEMO_OWNER,
  medianMaxCell as cell,
  runBench,
  settledAt,
  signedInContext,
  withBenchBuilds,
} from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "5"));
const BUSINESS = 2;
const READER = { email: "eli.employee@velmora.test", password: DEMO_OWNER.password };

const KEYS = [
  ["2X4-8-SPF", "each"],
  ["gwb-12-4x8", "sheet"],
  ["SCREW-DECK-3", "box"],
  ["CONC-80", "bag"],
];

function lines(count) {
  return Array.from({ length: count }, (_, index) => {
    const [key, unit] = KEYS[index % KEYS.length];
    const labor = index % 5 === 4;
    return {
      kind: labor ? "labor" : "material",
      description: `Line item ${index + 1}`,
      quantity: `${(index % 9) + 1}.${index % 4}`,
      unit: labor ? "hour" : unit,
      unit_price: labor ? `${40 + (index % 30)}.${String(index % 100).padStart(2, "0")}` : "0",
      taxable: !labor,
      source: labor ? "manual" : "auto",
      equivalence_key: labor ? "" : key,
      product_id: null,
    };
  });
}

function draft(count) {
  return estimateDraft({
    title: `Bench ${count}`,
    customer: "Bench customer",
    profit_percent: "12.5",
    overhead_percent: "7.25",
    tax_percent: "8.375",
    discount: "3",
    discount_mode: "percent",
    lines: lines(count),
  });
}

// The reference: the same rule written out plainly with BigInt fractions, line by line.
function reference(body, products) {
  const dec = (text) => {
    const [whole, fraction = ""] = text.split(".");
    return [BigInt(whole + fraction), 10n ** BigInt(fraction.length)];
  };
  const round = (n, d) => (2n * n + d) / (2n * d);
  let cost = 0n;
  let taxable = 0n;
  for (const line of body.lines) {
    let price;
    if (line.source === "manual") {
      const [n, d] = dec(line.unit_price);
      price = (n * 100n) / d;
    } else {
      const matches = products.filter(
        (p) =>
          p.unit.toLowerCase() === line.unit.toLowerCase() &&
          (p.equivalence_key ?? "").toLowerCase() === line.equivalence_key.toLowerCase(),
      );
      price = matches.length ? BigInt(Math.min(...matches.map((p) => p.price_cents))) : 0n;
    }
    const [q, qd] = dec(line.quantity);
    const amount = round(q * price, qd);
    cost += amount;
    if (line.taxable) taxable += amount;
  }
  const pct = (amount, text) => {
    const [n, d] = dec(text);
    return round(amount * n, 100n * d);
  };
  const overhead = pct(cost, body.overhead_percent);
  const profit = pct(cost + overhead, body.profit_percent);
  const subtotal = cost + overhead + profit;
  const discount = pct(cost, body.discount);
  const [t, td] = dec(body.tax_percent);
  const tax = round(taxable * (subtotal - discount) * t, cost * 100n * td);
  return { cost_cents: Number(cost), total_cents: Number(subtotal - discount + tax), tax_cents: Number(tax) };
}

function measureCalculation(store, count) {
  const ofBusiness = (record) => record.business_id === BUSINESS;
  const products = store.table(PRODUCTS).where(ofBusiness);
  const suppliers = store.table(SUPPLIERS).where(ofBusiness);
  const body = draft(count);
  const times = [];
  let snapshot;
  for (let run = 0; run < RUNS; run += 1) {
    const started = performance.now();
    snapshot = calculateEstimate(body, products, suppliers);
    times.push(performance.now() - started);
  }
  const expected = reference(body, products);
  assert.deepEqual(
    { cost_cents: snapshot.totals.cost_cents, total_cents: snapshot.totals.total_cents, tax_cents: snapshot.totals.tax_cents },
    expected,
  );
  return { times, total: snapshot.totals.total_cents };
}

async function post(origin, token, path, body) {
  const response = await fetch(`${origin}/api/v1/finance/businesses/${BUSINESS}${path}`, {
    method: "POST",
    headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${path} answered ${response.status}: ${await response.text()}`);
  return response.json();
}

async function token(origin, account) {
  const response = await fetch(`${origin}/api/v1/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(account),
  });
  return (await response.json()).access_token;
}

// In the page: the moments of the last key and click, and the frame of the last change drawn
// before a calculation request leaves (the keystroke's own drawing; the request waits 300 ms).
const KEY_PROBE = () => {
  window.__typedAt = 0;
  window.__clickedAt = 0;
  window.__drawnBeforeCalculation = 0;
  const originalFetch = window.fetch.bind(window);
  window.fetch = (input, init) => {
    if (/\/estimates\/preview$/.test(String(input))) window.__drawnBeforeCalculation = window.__changedAt;
    return originalFetch(input, init);
  };
  document.addEventListener("keydown", () => (window.__typedAt = performance.now()), { capture: true });
  document.addEventListener("click", () => (window.__clickedAt = performance.now()), { capture: true });
};

/** The estimate opened in its editor; `opened` is ms from the click on it to the settled page. */
async function openEstimate(browser, origin, account, id) {
  const context = await signedInContext(browser, origin, await token(origin, account), {
    probes: [KEY_PROBE, [CHANGE_PROBE, true]],
  });
  const page = await context.newPage();
  await page.goto("/app/finance");
  const entry = page.getByRole("button", { name: new RegExp(`^EST-${id} · `) });
  await entry.waitFor();
  await settledAt(page);
  await entry.click();
  await page.getByRole("heading", { name: `Estimate EST-${id}` }).waitFor();
  const opened = (await settledAt(page)) - (await page.evaluate(() => window.__clickedAt));
  return { context, page, opened };
}

const elements = (page) => page.evaluate(() => document.getElementsByTagName("*").length);

async function measureKeystroke(browser, origin, id) {
  const { context, page } = await openEstimate(browser, origin, DEMO_OWNER, id);
  await page.getByRole("textbox", { name: "Line 3 description" }).click();
  await settledAt(page, 150);
  await page.keyboard.type("x");
  await page.waitForFunction(() => window.__drawnBeforeCalculation > window.__typedAt);
  const time = await page.evaluate(() => window.__drawnBeforeCalculation - window.__typedAt);
  await context.close();
  return time;
}

async function measureDocument(browser, origin, id) {
  const { context, page } = await openEstimate(browser, origin, READER, id);
  await page.getByRole("button", { name: "Preview", exact: true }).click();
  await page.getByRole("dialog", { name: "Estimate Preview" }).getByText("Prepared with VELMORA").waitFor();
  const time = (await settledAt(page)) - (await page.evaluate(() => window.__clickedAt));
  await context.close();
  return time;
}

async function measureEditor(browser, origin, id) {
  const { context, page, opened } = await openEstimate(browser, origin, DEMO_OWNER, id);
  const closed = await elements(page);
  await page.getByText("Supplier Tools", { exact: true }).click();
  await settledAt(page);
  const tools = await elements(page);
  await context.close();
  return { opened, closed, tools };
}

async function main() {
  await withBenchBuilds({ name: "finance-estimates", port: 19462 }, async ({ server, origin, browser, takeTurns }) => {
    console.log(`\nStand-in calculation in Node, median (max) of ${RUNS} runs, totals equal to the BigInt reference`);
    for (const count of [500, 10_000]) {
      const { times, total } = measureCalculation(server.store, count);
      console.log(`${String(count).padStart(6)} lines | ${cell(times)} | total ${total} cents`);
    }
    console.log("target at 10,000 lines: ≤ 200 ms");

    const owner = await token(origin, DEMO_OWNER);
    const made = {};
    for (const count of [20, 500, 2000]) made[count] = (await post(origin, owner, "/estimates", draft(count))).id;
    const row = (label, build, text) => console.log(`${label.padEnd(30)}${build ? ` ${build.padEnd(8)}` : ""} | ${text}`);
    console.log(`\nIn Chromium, median (max) of ${RUNS} runs`);
    const timed = [
      [" 20-line estimate, keystroke", () => measureKeystroke(browser, origin, made[20]), ""],
      ["500-line estimate, keystroke", () => measureKeystroke(browser, origin, made[500]), "   target ≤ 50 ms"],
      ["  20-line document, preview", () => measureDocument(browser, origin, made[20]), ""],
      ["2,000-line document, preview", () => measureDocument(browser, origin, made[2000]), "   target ≤ 300 ms"],
    ];
    for (const [label, measure, target] of timed)
      for (const [build, times] of await takeTurns(RUNS, measure)) row(label, build, cell(times) + target);

    console.log("\nThe editor opened: ms to settle, median (max); elements once settled, Supplier Tools closed / opened");
    for (const count of [20, 500, 2000]) {
      for (const [build, results] of await takeTurns(RUNS, () => measureEditor(browser, origin, made[count]))) {
        const last = results.at(-1);
        row(
          `${String(count).padStart(5)}-line estimate, opened`,
          build,
          `${cell(results.map((r) => r.opened))} | ${last.closed} / ${last.tools} elements`,
        );
      }
    }
  });
}

runBench(main);
