// Where the leads page's first open spends its time on the page's main thread:
// one open of /app/leads by a signed-in browser at 5,400 leads (1×) or ten
// times that, recorded with Chromium's tracing (see bench/support/pageTimeline.mjs),
// up to the first lead card. With --from, the open is the sidebar's Leads link
// followed from that page once it has settled, and times are taken from the click.
//
//   node bench/leads/timeline.mjs --port 8964 --builds after=DIR [--scale 1] [--min-task 10] [--from /app/settings]
//
// Each build is measured once, in turn. A measurement, not a test.
import { benchOption, buildsOption, CHANGE_PROBE, runBench, signedInContext, withBuildsBench } from "../support/pageBench.mjs";
import { printOpenTimeline } from "../support/pageTimeline.mjs";
import { prepare } from "./calendarSyncSetup.mjs";

const MIN_TASK_MS = Number(benchOption("min-task", "10"));
const LEADS = 5400 * Number(benchOption("scale", "1"));
const FROM = benchOption("from", null);

async function main() {
  const builds = buildsOption();
  if (!builds) throw new Error("--builds name=DIR[,name=DIR] is required");
  await withBuildsBench(
    { name: "leads-timeline", port: Number(benchOption("port", "8964")), controls: true },
    async ({ origin, browser, serve }) => {
      for (const [name, dir] of builds) {
        await serve(dir);
        const token = await prepare(origin, LEADS);
        // Followed from another page, the link is clicked once that page has settled (see settledAt).
        const probes = FROM ? [[CHANGE_PROBE, false]] : [];
        await printOpenTimeline(browser, await signedInContext(browser, origin, token, { probes }), {
          name,
          title: FROM ? `/app/leads from ${FROM} with ${LEADS} leads` : `/app/leads with ${LEADS} leads`,
          address: FROM ?? "/app/leads",
          link: FROM ? 'a[href="/app/leads"]' : undefined,
          shownAt: () => (document.querySelector("article[data-lead-id]") ? performance.now() : 0),
          shownLabel: "first lead card",
          minTaskMs: MIN_TASK_MS,
        });
      }
    },
  );
}

runBench(main);
