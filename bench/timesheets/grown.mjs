// Master timesheet with a grown crew, in Debian's Chromium against the stand-in:
// 1,000 more employees (1×) and 5,000 (the most the stand-in's workforce control
// adds at once), each with a shift on each of the last 14 days. First rows,
// bytes read, DOM elements, heap and scroll frames, each beside its data-alone
// floor (the page's own answers fetched and parsed in a blank page). A report
// that draws a window of its tables keeps its elements flat as the crew grows.
//
//   node bench/timesheets/grown.mjs [--employees 1000,5000] [--runs 3]
//
// A measurement, not a test.
import { benchNumber, benchNumbers, control, runBench, signIn, withPageBench } from "../support/pageBench.mjs";
import { describeRuns, measureGrownRuns } from "../support/grownPage.mjs";

const CREWS = benchNumbers("employees", [1000, 5000]);
const RUNS = benchNumber("runs", 3);
const DAYS = 14;

// The payroll table holds a row with hours for a grown worker.
const READY = `[...document.querySelectorAll("table")].some((table) => table.caption?.textContent === "Payroll by employee" &&
  [...table.querySelectorAll("tbody tr")].some((row) => /\\d\\.\\d\\d/.test(row.cells[1]?.textContent ?? "")))`;

async function main() {
  await withPageBench({ name: "master-timesheet-grown", controls: true }, async ({ origin, browser }) => {
    for (const employees of CREWS) {
      await control(origin, "POST", "/__control/reset");
      await control(origin, "POST", "/api/v1/__test__/timekeeping/workforce", { employees, days: DAYS });
      const token = await signIn(origin);
      const runs = await measureGrownRuns(browser, origin, RUNS, { path: "/app/timesheets", ready: READY, token });
      console.log(`\n${employees} more employees`);
      console.log(describeRuns(`Master timesheet, median of ${RUNS}`, runs));
    }
  });
}

runBench(main);
