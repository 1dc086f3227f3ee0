// Where the leads page's first open spends its time on the page's main thread:
// one open of /app/leads by a signed-in browser at 5,400 leads (1×) or ten
// times that, recorded with Chromium's tracing (see bench/support/pageTimeline.mjs),
// up to the first lead card. With --from, the open is the sidebar's Leads link
// followed from that page once it has settled, and times are taken from the click.
//
//   node bench/leads/timeline.mjs --port 8964 --builds after=DIR [--scale 1] [--min-task 10] [--from /app/settings]
//
// Each build is measured once, in turn. A measurement, not a test.
import { benchOption, CHANGE_PROBE, signedInContext } from "../support/pageBench.mjs";
import { runOpenTimelines } from "../support/pageTimeline.mjs";
import { prepare } from "./calendarSyncSetup.mjs";

const LEADS = 5400 * Number(benchOption("scale", "1"));
const FROM = benchOption("from", null);

runOpenTimelines({
  name: "leads-timeline",
  port: 8964,
  minTaskMs: 10,
  // Followed from another page, the link is clicked once that page has settled (see settledAt).
  prepare: async (origin, browser) =>
    signedInContext(browser, origin, await prepare(origin, LEADS), { probes: FROM ? [[CHANGE_PROBE, false]] : [] }),
  open: {
    title: FROM ? `/app/leads from ${FROM} with ${LEADS} leads` : `/app/leads with ${LEADS} leads`,
    address: FROM ?? "/app/leads",
    link: FROM ? 'a[href="/app/leads"]' : undefined,
    shownAt: () => (document.querySelector("article[data-lead-id]") ? performance.now() : 0),
    shownLabel: "first lead card",
  },
});
