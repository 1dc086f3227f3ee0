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
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { createServiceServer } from "../../local-service/src/app.mjs";
import { syntheticCustomers } from "./customers.mjs";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const option = (name, fallback) => {
  const index = process.argv.indexOf(`--${name}`);
  return index >= 0 ? process.argv[index + 1] : fallback;
};
const SIZES = option("sizes", "20,2000").split(",").map(Number);
const RUNS = Number(option("runs", "5"));
const QUERY = "harbor 1";
const TARGETS = { draw: 300, keystroke: 50 };

const OPERATOR = {
  id: "usr_operator",
  email: "operator@velmora.test",
  full_name: "Olive Operator",
  role: "admin",
  is_owner: false,
  is_foreman: false,
  permissions: null,
  must_change_password: false,
  legal_acceptance_required: false,
  terms_version: "2026-09-25",
  privacy_version: "2026-09-11",
  eula_version: "2026-07-30",
};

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

// In the page: the moment the list's answer arrives, the moment of each key
// press, and the frame after the latest change of the document.
const PAGE_PROBES = () => {
  const originalFetch = window.fetch.bind(window);
  window.__customersAnsweredAt = null;
  window.__keyAt = null;
  window.__changedAt = 0;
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
  new MutationObserver(() => requestAnimationFrame(() => (window.__changedAt = performance.now()))).observe(document, {
    childList: true,
    subtree: true,
    characterData: true,
    attributes: true,
  });
};

/** The frame time of the last change, once nothing changed for `quietMs`. */
async function settledAt(page, quietMs = 250) {
  for (;;) {
    const { changedAt, now } = await page.evaluate(() => ({ changedAt: window.__changedAt, now: performance.now() }));
    if (now - changedAt >= quietMs) return changedAt;
    await page.waitForTimeout(50);
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measureSize(browser, serviceUrl, size) {
  const customers = JSON.stringify(syntheticCustomers(size));
  const draws = [];
  const keystrokes = [];
  for (let run = 0; run < RUNS; run += 1) {
    const context = await browser.newContext({ baseURL: serviceUrl, viewport: { width: 1400, height: 900 } });
    await context.addInitScript(() => window.sessionStorage.setItem("project-velmora-token", "bench-token"));
    await context.addInitScript(PAGE_PROBES);
    await context.route("**/api/v1/**", (route) => {
      const { pathname } = new URL(route.request().url());
      if (pathname.endsWith("/auth/me")) return route.fulfill({ json: OPERATOR });
      if (pathname.endsWith("/console/customers")) return route.fulfill({ body: customers, contentType: "application/json" });
      return route.fulfill({ status: 404, json: { detail: "Not found" } });
    });
    const page = await context.newPage();
    await page.goto("/console/customers");
    await page.getByRole("article").first().waitFor();
    const drawnAt = await settledAt(page);
    const answeredAt = await page.evaluate(() => window.__customersAnsweredAt);
    draws.push(drawnAt - answeredAt);

    const search = page.getByRole("searchbox", { name: "Search customers" });
    await search.click();
    for (const character of QUERY) {
      await page.keyboard.type(character);
      const filteredAt = await settledAt(page);
      keystrokes.push(filteredAt - (await page.evaluate(() => window.__keyAt)));
    }
    await context.close();
  }
  return { size, draw: median(draws), drawMax: Math.max(...draws), keystroke: median(keystrokes), keystrokeMax: Math.max(...keystrokes) };
}

async function main() {
  const dist = await mkdtemp(path.join(os.tmpdir(), "velmora-bench-console-"));
  const server = createServiceServer({ staticDir: dist });
  let browser;
  try {
    // The server takes a free port first; the interface is then built for it.
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const { port } = server.address();
    console.log("Building the interface…");
    await build(dist, port);
    browser = await chromium.launch({
      executablePath: process.env.VELMORA_E2E_CHROMIUM ?? "/usr/bin/chromium",
      headless: true,
      args: ["--no-sandbox", "--disable-gpu"],
    });
    const results = [];
    for (const size of SIZES) results.push(await measureSize(browser, `http://127.0.0.1:${port}`, size));
    console.log(`\nCustomer list, median of ${RUNS} runs (max in brackets); keystrokes typing "${QUERY}"`);
    console.log("customers | draw after answer | per keystroke");
    for (const row of results) {
      console.log(
        `${String(row.size).padStart(9)} | ${row.draw.toFixed(1).padStart(8)} ms (${row.drawMax.toFixed(1)}) | ${row.keystroke.toFixed(1).padStart(6)} ms (${row.keystrokeMax.toFixed(1)})`,
      );
    }
    console.log(`targets at 2000: draw ≤ ${TARGETS.draw} ms, keystroke ≤ ${TARGETS.keystroke} ms`);
  } finally {
    await browser?.close();
    server.close();
    await rm(dist, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
