// Timesheets benchmark: how long Daily Timesheets takes to show an employee's
// week after the owner opens it (every page of the business's entries read on
// loopback, then drawn), and how long switching the employee or the week takes
// to draw (no request expected). The seeded workspace (about 40 workers, six
// weeks) is the yardstick for the grown one: 200 more employees with a shift on
// each of the last 14 days, added through the stand-in's workforce control.
// Measured in Debian's Chromium. A measurement, not a test.
//
//   node bench/timesheets/run.mjs [--employees 200] [--days 14] [--runs 5]
import { benchOption, control, medianMaxCell, runBench, signIn, signedInContext, withPageBench } from "../support/pageBench.mjs";

const EMPLOYEES = Number(benchOption("employees", "200"));
const DAYS = Number(benchOption("days", "14"));
const RUNS = Number(benchOption("runs", "5"));
const OPEN_TARGET_MS = 1000;
const SWITCH_TARGET_MS = 300;

// In the page: run `act`, then wait until `ready` holds and two frames have passed.
const TIMED = `
  window.__timed = async (act, ready) => {
    const start = performance.now();
    act();
    while (!ready()) await new Promise((resolve) => requestAnimationFrame(resolve));
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    return performance.now() - start;
  };
  window.__weekShown = () => {
    const table = document.querySelector("table");
    const heading = [...document.querySelectorAll("h2")].find((h) => h.textContent.startsWith("Daily Timesheet — "));
    return Boolean(table && heading && !document.body.textContent.includes("Loading timesheet…") && table.querySelectorAll("tbody tr").length > 0);
  };
`;

async function measure(browser, origin, grown) {
  await control(origin, "POST", "/__control/reset");
  if (grown) await control(origin, "POST", "/api/v1/__test__/timekeeping/workforce", { employees: EMPLOYEES, days: DAYS });
  const token = await signIn(origin);
  const context = await signedInContext(browser, origin, token, { probes: [new Function(TIMED)] });
  const page = await context.newPage();
  let requests = 0;
  page.on("request", (request) => {
    if (request.url().includes("/api/v1/")) requests += 1;
  });
  try {
    await page.goto("/app/timesheets");
    await page.getByRole("button", { name: "Daily Timesheets" }).waitFor();
    await page.waitForLoadState("networkidle");
    const open = await page.evaluate(() =>
      window.__timed(
        () => [...document.querySelectorAll("button")].find((button) => button.textContent === "Daily Timesheets").click(),
        () => window.__weekShown(),
      ),
    );
    // The business's pages: how many, and how long from the first request to the last answer.
    const reading = await page.evaluate(() => {
      const rows = /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource")).filter((entry) =>
        entry.name.includes("/timekeeping/timesheets"),
      );
      const waits = rows.map((row) => row.responseStart - row.requestStart);
      return {
        pages: rows.length,
        span: rows.at(-1).responseEnd - rows[0].startTime,
        serverWait: waits.reduce((sum, wait) => sum + wait, 0),
      };
    });
    // The employees open as a windowed list: its options carry the list's full size.
    const choice = page.getByRole("combobox", { name: "Employee" });
    const list = page.getByRole("listbox", { name: "Employee" });
    await choice.click();
    const employees = Number(await list.getByRole("option").first().getAttribute("aria-setsize"));
    await choice.press("Escape");
    const before = requests;
    const switches = { employee: [], week: [] };
    for (let run = 0; run < RUNS; run += 1) {
      await choice.click();
      await list.waitFor();
      switches.employee.push(
        await page.evaluate((index) => {
          const drawn = [...document.querySelectorAll('[role=listbox][aria-label="Employee"] [role=option]')];
          const option = /** @type {HTMLElement} */ (drawn[(index * 3 + 1) % drawn.length]);
          const label = option.textContent;
          const shown = () => document.querySelector('[role=combobox][aria-label="Employee"]').textContent === label;
          return window.__timed(
            () => option.click(),
            () => shown() && document.querySelector("table") !== null,
          );
        }, run),
      );
      switches.week.push(
        await page.evaluate(() => {
          const heading = () =>
            [...document.querySelectorAll("h2")].find((h) => h.textContent.startsWith("Daily Timesheet — "))?.textContent;
          const was = heading();
          return window.__timed(
            () => /** @type {HTMLButtonElement} */ (document.querySelector('button[aria-label="Previous week"]')).click(),
            () => heading() !== was,
          );
        }),
      );
    }
    return { open, ...reading, employees, switches, requestsDuringSwitches: requests - before };
  } finally {
    await context.close();
  }
}

async function main() {
  await withPageBench({ name: "timesheets", controls: true }, async ({ browser, origin }) => {
    console.log(`\nDaily Timesheets in Chromium on loopback; switches: median (max) of ${RUNS}`);
    console.log(
      "workspace                    | employees | entry pages (read, of which waiting) | open to an employee's week | employee switch | week switch | requests while switching",
    );
    for (const grown of [false, true]) {
      const result = await measure(browser, origin, grown);
      const label = grown ? `seeded + ${EMPLOYEES} × ${DAYS} days` : "seeded (yardstick)";
      console.log(
        `${label.padEnd(28)} | ${String(result.employees).padStart(9)} | ${`${result.pages} (${result.span.toFixed(0)} ms, ${result.serverWait.toFixed(0)} ms)`.padStart(35)} | ${`${result.open.toFixed(1)} ms`.padStart(26)} | ${medianMaxCell(result.switches.employee)} | ${medianMaxCell(result.switches.week)} | ${result.requestsDuringSwitches}`,
      );
    }
    console.log(`targets: open ≤ ${OPEN_TARGET_MS} ms; each switch ≤ ${SWITCH_TARGET_MS} ms without a request`);
  });
}

runBench(main);
