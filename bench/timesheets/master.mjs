// Master timesheet benchmark: how long the owner's master view takes to draw
// both reports (payroll, employee workers' comp and class-code totals) after
// the week's and the month's answers have arrived: from the later answer's last
// byte to the frame after the tables hold every figure, when the owner picks a
// date of another week and month on a settled page. The seeded workspace
// (about 40 workers, four class codes) is the yardstick for the grown one: four
// more class codes, then 200 more employees with a shift on each of the last 14
// days (so 8 codes carry hours), added through the stand-in's controls.
// Measured in Debian's Chromium over several page loads. A measurement, not a test.
//
//   node bench/timesheets/master.mjs [--employees 200] [--days 14] [--runs 5]
import { benchOption, control, medianMaxCell, runBench, signIn, signedInContext, withPageBench } from "../support/pageBench.mjs";

const EMPLOYEES = Number(benchOption("employees", "200"));
const DAYS = Number(benchOption("days", "14"));
const RUNS = Number(benchOption("runs", "5"));
const TARGET_MS = 300;
const MORE_CODES = [
  ["5022", "Masonry"],
  ["5183", "Plumbing — residential"],
  ["5190", "Electrical wiring"],
  ["9A", "Site cleanup"],
];

// In the page: the frame after the first change that leaves both reports drawn in full.
const PROBE = () => {
  window.__drawnAt = 0;
  const table = (caption) => [...document.querySelectorAll("table")].find((entry) => entry.caption?.textContent === caption);
  const drawn = () => {
    const payroll = table("Payroll by employee");
    const classes = table("Monthly class-code grand totals across all employees");
    const comp = table("Employee WC totals and monthly class-code hours");
    if (!payroll || !classes || !comp || payroll.tBodies[0].rows.length === 0) return false;
    return ![...payroll.tBodies[0].rows, ...comp.tFoot.rows].some((row) =>
      [...row.cells].some((cell) => cell.textContent === "—"),
    );
  };
  new MutationObserver(() => {
    if (window.__drawnAt || !drawn()) return;
    window.__drawnAt = -1;
    requestAnimationFrame(() => (window.__drawnAt = performance.now()));
  }).observe(document, { childList: true, subtree: true, characterData: true });
};

async function grow(origin, token) {
  for (const [code, description] of MORE_CODES) {
    const response = await fetch(`${origin}/api/v1/timekeeping/class-codes?business_id=2`, {
      method: "POST",
      headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
      body: JSON.stringify({ code, description }),
    });
    if (!response.ok) throw new Error(`adding class code ${code} answered ${response.status}`);
  }
  await control(origin, "POST", "/api/v1/__test__/timekeeping/workforce", { employees: EMPLOYEES, days: DAYS });
}

/** A date of another week and month than today's that the grown shifts still reach: the last day of the previous month. */
async function otherPeriodDate(origin) {
  const today = (await control(origin, "GET", "/__control/clock")).now.slice(0, 10);
  return new Date(Date.parse(`${today.slice(0, 8)}01T12:00:00Z`) - 86_400_000).toISOString().slice(0, 10);
}

async function measure(browser, origin, grown) {
  await control(origin, "POST", "/__control/reset");
  const token = await signIn(origin);
  if (grown) await grow(origin, token);
  const date = await otherPeriodDate(origin);
  const context = await signedInContext(browser, origin, token, { probes: [PROBE] });
  const page = await context.newPage();
  const draws = [];
  let size = null;
  try {
    for (let run = 0; run < RUNS + 1; run += 1) {
      // A fresh page each time, so that neither period is in the page's cache; once it has
      // drawn today's periods and settled, the owner picks a date of another week and month.
      await page.goto("/app/timesheets");
      await page.waitForFunction(() => window.__drawnAt > 0, null, { timeout: 120_000 });
      await page.waitForLoadState("networkidle");
      const result = await page.evaluate(async (picked) => {
        const input = [...document.querySelectorAll("label")]
          .find((label) => label.textContent === "Select Date")
          .querySelector("input");
        const since = performance.now();
        window.__drawnAt = 0;
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, picked);
        input.dispatchEvent(new Event("input", { bubbles: true }));
        while (!(window.__drawnAt > 0)) await new Promise((resolve) => setTimeout(resolve, 20));
        const answers = /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource")).filter(
          (entry) => entry.name.includes("/timekeeping/master?") && entry.startTime >= since,
        );
        const table = (caption) =>
          [...document.querySelectorAll("table")].find((entry) => entry.caption?.textContent === caption);
        return {
          answered: Math.max(...answers.map((entry) => entry.responseEnd)),
          reads: answers.length,
          drawn: window.__drawnAt,
          people: table("Payroll by employee").tBodies[0].rows.length,
          codes: table("Monthly class-code grand totals across all employees").tBodies[0].rows.length,
          rows: document.querySelectorAll(".timesheet-print-report tr").length,
        };
      }, date);
      if (result.reads !== 2) throw new Error(`expected the week and the month to be read once each, saw ${result.reads} reads`);
      size = result;
      // The first load warms the page's code up; it is not counted.
      if (run > 0) draws.push(result.drawn - result.answered);
    }
  } finally {
    await context.close();
  }
  return { draws, size, date };
}

async function main() {
  await withPageBench({ name: "master-timesheet", controls: true }, async ({ browser, origin }) => {
    console.log(
      `\nMaster timesheet in Chromium on loopback: both reports drawn after their answers, median (max) of ${RUNS} page loads`,
    );
    console.log("workspace                    | employees | month class codes | table rows | drawn after the answers");
    for (const grown of [false, true]) {
      const { draws, size, date } = await measure(browser, origin, grown);
      const label = grown ? `seeded + ${EMPLOYEES} × ${DAYS} days` : "seeded (yardstick)";
      console.log(
        `${label.padEnd(28)} | ${String(size.people).padStart(9)} | ${String(size.codes).padStart(17)} | ${String(size.rows).padStart(10)} | ${medianMaxCell(draws)} (${date})`,
      );
    }
    console.log(`target: ≤ ${TARGET_MS} ms with ${EMPLOYEES} more employees and 8 class codes`);
  });
}

runBench(main);
