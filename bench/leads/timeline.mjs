// Where the leads page's first open spends its time on the page's main thread:
// one open of /app/leads by a signed-in browser at 5,400 leads (1×) or ten
// times that, recorded with Chromium's tracing (see bench/support/pageTimeline.mjs),
// up to the first lead card.
//
//   node bench/leads/timeline.mjs --port 8964 --builds after=DIR [--scale 1] [--min-task 10]
//
// Each build is measured once, in turn. A measurement, not a test.
import { benchOption, buildsOption, runBench, signedInContext, withBuildsBench } from "../support/pageBench.mjs";
import { printOpenTimeline } from "../support/pageTimeline.mjs";
import { prepare } from "./calendarSyncSetup.mjs";

const MIN_TASK_MS = Number(benchOption("min-task", "10"));
const LEADS = 5400 * Number(benchOption("scale", "1"));

async function main() {
  const builds = buildsOption();
  if (!builds) throw new Error("--builds name=DIR[,name=DIR] is required");
  await withBuildsBench(
    { name: "leads-timeline", port: Number(benchOption("port", "8964")), controls: true },
    async ({ origin, browser, serve }) => {
      for (const [name, dir] of builds) {
        await serve(dir);
        const token = await prepare(origin, LEADS);
        await printOpenTimeline(browser, await signedInContext(browser, origin, token), {
          name,
          title: `/app/leads with ${LEADS} leads`,
          address: "/app/leads",
          shownAt: () => (document.querySelector("article[data-lead-id]") ? performance.now() : 0),
          shownLabel: "first lead card",
          minTaskMs: MIN_TASK_MS,
        });
      }
    },
  );
}

runBench(main);
