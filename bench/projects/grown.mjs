// Projects page at a contracting business's size and ten times it, in Debian's
// Chromium against the stand-in grown by its projects growth control (1×: 2,000
// more projects with 20,000 items in the primary business, beside the seeded
// 38 projects and 777 items; 10×: ten times the added ones): first cards,
// bytes read, DOM elements, heap and scroll frames, each scale beside its
// data-alone floor (the page's own answers fetched and parsed in a blank page).
// A page that draws a window of its list keeps its elements and heap flat from
// 1× to 10×.
//
//   node bench/projects/grown.mjs [--scales 1,10] [--runs 3]
//
// A measurement, not a test.
import { benchNumber, benchNumbers, control, runBench, signIn, withPageBench } from "../support/pageBench.mjs";
import { describeRuns, measureGrownRuns } from "../support/grownPage.mjs";

const SCALES = benchNumbers("scales", [1, 10]);
const RUNS = benchNumber("runs", 3);
const GROWTH = { count: 2000, items: 20_000 };

async function main() {
  await withPageBench({ name: "projects-grown", controls: true }, async ({ origin, browser }) => {
    for (const scale of SCALES) {
      await control(origin, "POST", "/__control/reset");
      const started = performance.now();
      await control(origin, "POST", "/api/v1/__test__/projects/grow", {
        count: GROWTH.count * scale,
        items: GROWTH.items * scale,
      });
      const token = await signIn(origin);
      const list = async (path) =>
        (await fetch(`${origin}/api/v1${path}`, { headers: { Authorization: `Bearer ${token}` } })).json();
      const projects = (await list("/field-notes/projects?include_archived=true")).length;
      const items = (await list("/field-notes?include_archived=true")).length;
      console.log(
        `\n${scale}×: ${projects} projects, ${items} items (grown in ${((performance.now() - started) / 1000).toFixed(0)} s)`,
      );
      const runs = await measureGrownRuns(browser, origin, RUNS, {
        path: "/app/projects",
        ready: `document.querySelector('button[aria-label^="Open project "]')`,
        failed: `document.body.innerText.includes("Projects could not load.")`,
        token,
      });
      console.log(describeRuns(`Projects overview, median of ${RUNS}`, runs));
    }
  });
}

runBench(main);
