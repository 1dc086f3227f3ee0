// Calendar page benchmark in Debian's Chromium with the built interface and the
// stand-in: how long the month and the week view take to draw after the range
// answer arrives, and how long a workspace filter change and a view switch take
// from the click to the drawn page. The seeded demo data is the yardstick; the
// load grows the demo customer's calendar by 2,000 events (multi-day and
// recurring among them), 300 task workdays and 200 follow-ups.
//
//   node bench/calendar/run.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { createServiceServer } from "../../local-service/src/app.mjs";
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import calendarSchedules from "../../local-service/src/store/seed/calendarSchedules.mjs";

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

// In the page: when the last range answer arrived, when the user clicked, and the frame after the latest change of the page.
const PAGE_PROBES = () => {
  const originalFetch = window.fetch.bind(window);
  window.__rangeAnsweredAt = 0;
  window.__chosenAt = 0;
  window.__changedAt = 0;
  window.fetch = async (input, init) => {
    const response = await originalFetch(input, init);
    if (/\/calendar\?/.test(String(input))) {
      await response.clone().arrayBuffer();
      window.__rangeAnsweredAt = Math.max(window.__rangeAnsweredAt, performance.now());
    }
    return response;
  };
  document.addEventListener("click", () => (window.__chosenAt = performance.now()), { capture: true });
  const inPage = (node) => (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement)?.closest("main") != null;
  new MutationObserver((records) => {
    if (records.some((record) => inPage(record.target))) requestAnimationFrame(() => (window.__changedAt = performance.now()));
  }).observe(document, { childList: true, subtree: true, characterData: true, attributes: true });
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

async function measure(browser, server, origin, label, loaded) {
  await control(origin, "POST", "/__control/reset");
  if (loaded) calendarSchedules.grow(server.store, seedContext(server.store.now()), { count: LOAD, customerId: 1 });
  const rows = { month: [], week: [], filter: [], back: [] };
  let counts = "";
  for (let run = 0; run < RUNS; run += 1) {
    const token = await signIn(origin);
    const context = await browser.newContext({ baseURL: origin, viewport: { width: 1440, height: 900 } });
    await context.addInitScript((value) => window.sessionStorage.setItem("project-velmora-token", value), token);
    await context.addInitScript(PAGE_PROBES);
    const page = await context.newPage();
    await page.goto("/app/calendar");
    await page.getByRole("heading", { name: "Calendar", level: 1 }).waitFor();
    await page.waitForFunction(() => window.__rangeAnsweredAt > 0);
    rows.month.push((await settledAt(page)) - (await page.evaluate(() => window.__rangeAnsweredAt)));
    if (run === 0) {
      counts = await page.evaluate(async () => {
        const dates = [...document.querySelectorAll("[data-calendar-date]")].map((cell) => cell.getAttribute("data-calendar-date"));
        const token = window.sessionStorage.getItem("project-velmora-token");
        const base = document.querySelector("meta[name='velmora-api']")?.content ?? "/api/v1";
        const answer = await (await fetch(`${base}/calendar?start=${dates[0]}&end=${dates.at(-1)}`, { headers: { Authorization: `Bearer ${token}` } })).json();
        return `${answer.calendar_events.length} events, ${answer.project_tasks.length} tasks, ${answer.lead_follow_ups.length} follow-ups`;
      });
    }
    // The filter change: every workspace instead of the primary one.
    await page.getByRole("button", { name: /^Workspace: / }).click();
    await page.getByRole("group", { name: "Workspace choices" }).getByRole("button", { name: "Select All" }).click();
    rows.filter.push((await settledAt(page)) - (await page.evaluate(() => window.__chosenAt)));
    await page.keyboard.press("Escape");
    await settledAt(page);
    const answeredBefore = await page.evaluate(() => window.__rangeAnsweredAt);
    await page.getByRole("button", { name: "week", exact: true }).click();
    await page.waitForFunction((before) => window.__rangeAnsweredAt > before, answeredBefore);
    rows.week.push((await settledAt(page)) - (await page.evaluate(() => window.__rangeAnsweredAt)));
    // Back to the month, whose range is cached: the switch alone.
    await page.getByRole("button", { name: "month", exact: true }).click();
    rows.back.push((await settledAt(page)) - (await page.evaluate(() => window.__chosenAt)));
    await context.close();
  }
  return { label, counts, ...rows };
}

const cell = (values) => `${median(values).toFixed(1).padStart(7)} ms (${Math.max(...values).toFixed(1)})`;

async function main() {
  const dist = await mkdtemp(path.join(os.tmpdir(), "velmora-bench-calendar-"));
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
    const rows = [await measure(browser, server, origin, "seeded demo data", false), await measure(browser, server, origin, `+${LOAD} events`, true)];
    console.log(`\nCalendar page, median of ${RUNS} runs (max in brackets)`);
    console.log("data              | month after answer   | all workspaces       | week after answer    | back to month");
    for (const row of rows) {
      console.log(`${row.label.padEnd(17)} | ${cell(row.month)} | ${cell(row.filter)} | ${cell(row.week)} | ${cell(row.back)}`);
      console.log(`  month range: ${row.counts}`);
    }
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
