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
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { createServiceServer } from "../../local-service/src/app.mjs";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const runsIndex = process.argv.indexOf("--runs");
const RUNS = runsIndex >= 0 ? Number(process.argv[runsIndex + 1]) : 5;
const TARGET_MS = 300;
const LOAD = 2000;

function build(outDir, port) {
  return new Promise((resolve, reject) => {
    const child = spawn("npx", ["vite", "build", "--logLevel", "warn", "--outDir", outDir, "--emptyOutDir"], {
      cwd: repoRoot,
      stdio: "inherit",
      env: { ...process.env, VELMORA_API_BASE_URL: `http://127.0.0.1:${port}/api/v1` },
    });
    child.on("exit", (code) => (code === 0 ? resolve() : reject(new Error("The interface build failed."))));
  });
}

// In the page: when the last register answer arrived, when a select changed,
// and the frame after the latest change of the page's content.
const PAGE_PROBES = () => {
  const originalFetch = window.fetch.bind(window);
  window.__listAnsweredAt = 0;
  window.__chosenAt = 0;
  window.__changedAt = 0;
  window.fetch = async (input, init) => {
    const response = await originalFetch(input, init);
    if (/\/subcontractors(\?|$)/.test(String(input))) {
      await response.clone().arrayBuffer();
      window.__listAnsweredAt = Math.max(window.__listAnsweredAt, performance.now());
    }
    return response;
  };
  document.addEventListener("change", () => (window.__chosenAt = performance.now()), { capture: true });
  document.addEventListener("click", () => (window.__chosenAt = performance.now()), { capture: true });
  // Only the page itself counts, not the application shell around it.
  const inPage = (node) => (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement)?.closest("main") != null;
  new MutationObserver((records) => {
    if (records.some((record) => inPage(record.target))) requestAnimationFrame(() => (window.__changedAt = performance.now()));
  }).observe(document, {
    childList: true,
    subtree: true,
    characterData: true,
    attributes: true,
  });
};

async function settledAt(page, quietMs = 300) {
  for (;;) {
    const { changedAt, now } = await page.evaluate(() => ({ changedAt: window.__changedAt, now: performance.now() }));
    if (now - changedAt >= quietMs) return changedAt;
    await page.waitForTimeout(50);
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function control(origin, method, route, body) {
  const response = await fetch(`${origin}${route}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${route} answered ${response.status}`);
  return response.status === 204 ? null : response.json();
}

async function signIn(origin) {
  const answer = await control(origin, "POST", "/api/v1/auth/login", { email: "demo@velmora.test", password: process.env.VELMORA_DEMO_PASSWORD || "velmora-demo" });
  return answer.access_token;
}

async function measure(browser, origin, label, loaded) {
  await control(origin, "POST", "/__control/reset");
  const total = loaded ? (await control(origin, "POST", "/api/v1/__test__/subcontractors/load", { count: LOAD })).subcontractors : null;
  const draws = [];
  const archived = [];
  const active = [];
  for (let run = 0; run < RUNS; run += 1) {
    const token = await signIn(origin);
    const context = await browser.newContext({ baseURL: origin, viewport: { width: 1400, height: 900 } });
    await context.addInitScript((value) => window.sessionStorage.setItem("project-velmora-token", value), token);
    await context.addInitScript(PAGE_PROBES);
    const page = await context.newPage();
    await page.goto("/app/subcontractors");
    await page.getByRole("heading", { name: "Subcontractor Manager", level: 1 }).waitFor();
    await page.locator("[data-page-header]").getByRole("combobox", { name: "Workspace" }).selectOption("all");
    await page.waitForFunction(() => window.__listAnsweredAt > window.__chosenAt);
    await page.getByRole("region", { name: "Payment totals" }).waitFor();
    const drawnAt = await settledAt(page);
    draws.push(drawnAt - (await page.evaluate(() => window.__listAnsweredAt)));

    await page.getByRole("button", { name: "Archived", exact: true }).click();
    archived.push((await settledAt(page)) - (await page.evaluate(() => window.__chosenAt)));
    await page.getByRole("button", { name: "Active", exact: true }).click();
    active.push((await settledAt(page)) - (await page.evaluate(() => window.__chosenAt)));
    await context.close();
  }
  return { label: total ? `${label} (${total} listed)` : label, draws, archived, active };
}

const cell = (values) => `${median(values).toFixed(1).padStart(7)} ms (${Math.max(...values).toFixed(1)})`;

async function main() {
  const dist = await mkdtemp(path.join(os.tmpdir(), "velmora-bench-subcontractors-"));
  const server = createServiceServer({ staticDir: dist, controls: true });
  let browser;
  try {
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const origin = `http://127.0.0.1:${server.address().port}`;
    console.log("Building the interface…");
    await build(dist, server.address().port);
    browser = await chromium.launch({
      executablePath: process.env.VELMORA_E2E_CHROMIUM ?? "/usr/bin/chromium",
      headless: true,
      args: ["--no-sandbox", "--disable-gpu"],
    });
    const rows = [await measure(browser, origin, "seeded demo data", false), await measure(browser, origin, `+${LOAD} subcontractors`, true)];
    console.log(`\nSubcontractors page, All Businesses, median of ${RUNS} runs (max in brackets)`);
    console.log("data                                  | draw after answer    | to Archived          | back to Active");
    for (const row of rows) console.log(`${row.label.padEnd(37)} | ${cell(row.draws)} | ${cell(row.archived)} | ${cell(row.active)}`);
    console.log(`targets with the load: each ≤ ${TARGET_MS} ms`);
  } finally {
    await browser?.close();
    server.close();
    server.closeAllConnections();
    await rm(dist, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
