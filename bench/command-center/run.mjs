// Command-center benchmark: how long the grouped view of every workspace takes
// to draw after the service's answer, and how long completing one item takes
// to dim its card after the list answer that follows (and how many other cards
// change meanwhile), with the seeded items of three workspaces (the yardstick)
// and with 2,000 items across six workspaces (three businesses added through
// the API, items through the stand-in's command-center growth route).
// Measured in Debian's Chromium against a private stand-in on a free port.
//
//   node bench/command-center/run.mjs [--items 2000] [--runs 3]
//
// It builds the interface into a temporary folder first. Builds made beforehand
// (each for http://127.0.0.1:PORT/api/v1) are compared side by side instead,
// taking turns run by run:
//
//   node bench/command-center/run.mjs --port 8951 --builds before=DIR_A,after=DIR_B [--runs 5]
//
// A measurement, not a test.
import { benchOption, runBench, withBenchBuilds } from "../support/pageBench.mjs";
import { mediansOf } from "../support/shellAndChromium.mjs";
import { groupedViewContext, prepareItems } from "./grownData.mjs";
import { PAGE_PROBE } from "./pageProbe.mjs";

const ITEMS = Number(benchOption("items", "2000"));
const RUNS = Number(benchOption("runs", "3"));
const DRAW_TARGET_MS = 300;
const DIM_TARGET_MS = 50;

async function measure(browser, origin) {
  const context = await groupedViewContext(browser, origin);
  try {
    const page = await context.newPage();
    await page.goto("/app");
    await page.locator('a[href="/app/command-center"]').first().waitFor();
    return await page.evaluate(`(async () => { ${PAGE_PROBE} })()`);
  } finally {
    await context.close();
  }
}

function printRow(label, figures) {
  const ms = (value) => (value === null ? "n/a" : `${value.toFixed(1)} ms`).padStart(12);
  console.log(
    `${label.padEnd(20)} | ${String(figures.workspaces).padStart(10)} | ${String(figures.cards).padStart(5)} | ${ms(figures.draw)} | ${ms(figures.dim)} | ${String(figures.redrawn).padStart(13)}`,
  );
}

async function main() {
  await withBenchBuilds({ name: "command-center", port: 8951, controls: true }, async ({ origin, browser, takeTurns }) => {
    console.log(
      `\nCommand center, every workspace grouped by business, Chromium, median of ${RUNS} runs; the seed is the yardstick`,
    );
    console.log("data                 | workspaces | cards | grouped draw | complete dim | other cards changed");
    for (const [label, items] of [
      ["seeded", undefined],
      [`${ITEMS} items`, ITEMS],
    ]) {
      const results = await takeTurns(RUNS, async () => {
        await prepareItems(origin, items);
        return measure(browser, origin);
      });
      for (const [build, runs] of results)
        printRow(build ? `${label}, ${build}` : label, mediansOf(runs, ["draw", "dim", "redrawn"]));
    }
    console.log(
      `targets with ${ITEMS} items: grouped draw ≤ ${DRAW_TARGET_MS} ms after the answer; dim ≤ ${DIM_TARGET_MS} ms after the answer, no other card changed`,
    );
  });
}

runBench(main);
