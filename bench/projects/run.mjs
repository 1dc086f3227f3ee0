// Projects page benchmark in Debian's Chromium with the built interface and the
// stand-in: how long the workspace overview takes to draw after the last list
// answer arrives, and how long a workspace switch takes from the choice to the
// drawn cards (the new workspace's lists fetched from the loopback stand-in
// included). The seeded demo data is the yardstick; the load is 500 projects
// and 10,000 items over five businesses (a test control of the stand-in).
//
//   node bench/projects/run.mjs [--runs 5]
//   npx vitest bench --run --root . bench/projects/laborStats.bench.ts   (labor statistics)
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
const LOAD = { businesses: 5, projects: 500, items: 10_000, primary: true };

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

// In the page: when the last project list answer arrived, when a select changed,
// and the frame after the latest change of the page's content.
const PAGE_PROBES = () => {
  const originalFetch = window.fetch.bind(window);
  window.__listAnsweredAt = 0;
  window.__chosenAt = 0;
  window.__changedAt = 0;
  window.fetch = async (input, init) => {
    const response = await originalFetch(input, init);
    if (/\/field-notes(\/projects|\/sections)?(\?|$)/.test(String(input))) {
      await response.clone().arrayBuffer();
      window.__listAnsweredAt = Math.max(window.__listAnsweredAt, performance.now());
    }
    return response;
  };
  document.addEventListener("change", () => (window.__chosenAt = performance.now()), { capture: true });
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
  const businessIds = loaded ? (await control(origin, "POST", "/api/v1/__test__/projects/load", LOAD)).business_ids : [2, 3];
  const overview = [];
  const switches = [];
  for (let run = 0; run < RUNS; run += 1) {
    const token = await signIn(origin);
    const context = await browser.newContext({ baseURL: origin, viewport: { width: 1400, height: 900 } });
    await context.addInitScript((value) => window.sessionStorage.setItem("project-velmora-token", value), token);
    await context.addInitScript(PAGE_PROBES);
    const page = await context.newPage();
    await page.goto("/app/projects");
    await page.getByRole("button", { name: /^Open project / }).first().waitFor();
    const drawnAt = await settledAt(page);
    overview.push(drawnAt - (await page.evaluate(() => window.__listAnsweredAt)));

    const workspace = page.getByRole("combobox", { name: "Workspace" });
    await workspace.selectOption(String(businessIds[1]));
    const switchedAt = await settledAt(page);
    switches.push(switchedAt - (await page.evaluate(() => window.__chosenAt)));
    await context.close();
  }
  return { label, overview: median(overview), overviewMax: Math.max(...overview), switch: median(switches), switchMax: Math.max(...switches) };
}

async function main() {
  const dist = await mkdtemp(path.join(os.tmpdir(), "velmora-bench-projects-"));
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
    const rows = [await measure(browser, origin, "seeded demo data", false), await measure(browser, origin, "500 projects, 10,000 items", true)];
    console.log(`\nProjects page, median of ${RUNS} runs (max in brackets)`);
    console.log("data                       | overview draw after answers | workspace switch");
    for (const row of rows) {
      console.log(
        `${row.label.padEnd(26)} | ${row.overview.toFixed(1).padStart(8)} ms (${row.overviewMax.toFixed(1)})       | ${row.switch.toFixed(1).padStart(7)} ms (${row.switchMax.toFixed(1)})`,
      );
    }
    console.log(`targets with the load: overview ≤ ${TARGET_MS} ms, switch ≤ ${TARGET_MS} ms`);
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
