// A return to a page, in Debian's Chromium against the stand-in grown to a
// contracting business's size (1×) and ten times it (bench/support/businessGrowth.mjs):
// the owner is on the settings page, follows a sidebar link, waits until the page
// has settled, goes back, and follows the link again, with the page's lists held.
//   - shown: ms from the second click to the first frame with the page's heading;
//   - busy: ms of the page's thread spent in script, style and the garbage
//     collector within 2 s of that click (a CPU profile: what a return costs
//     the page, the background refresh of its held lists included);
//   - the three functions with the most of that time (named in a build made
//     with `npx vite build --minify false`).
// A page whose work after a return grows with its records shows it as a busy
// time that grows from 1× to 10×.
//
//   node bench/navigation/returnVisit.mjs [--scales 1,10] [--pages /app/contacts,/app/leads]
//   node bench/navigation/returnVisit.mjs --port 8966 --builds name=DIR [--scales 1,10]
//
// A measurement, not a test.
import { measurePagesAtScales } from "../support/pagesAtScales.mjs";
import { openByLink } from "./openByLink.mjs";
import { costliest, profiledStep } from "../support/cpuProfile.mjs";
import { CHANGE_PROBE, settledAfterBack, settledPageWithLink, signedInContext, waitUntilLoaded } from "../support/pageBench.mjs";

const PAGES =
  "/app,/app/projects,/app/leads,/app/contacts,/app/subcontractors,/app/equipment,/app/employees,/app/calendar,/app/finance,/app/command-center,/app/timesheets,/app/time-clock,/app/documents,/app/forms";
const AFTER_MS = 2000;

async function returnTo(browser, origin, token, address) {
  const context = await signedInContext(browser, origin, token, { probes: [[CHANGE_PROBE, false]] });
  try {
    const link = `nav a[href="${address}"]`;
    const page = await settledPageWithLink(context, "/app/settings", link);
    await page.evaluate(openByLink, link);
    await waitUntilLoaded(page);
    await settledAfterBack(page, "/app/settings");
    const {
      result: shown,
      busy,
      byFunction,
    } = await profiledStep(context, page, async () => {
      const shown = await page.evaluate(openByLink, link);
      await page.waitForTimeout(AFTER_MS);
      return shown;
    });
    return `shown ${shown.toFixed(0).padStart(4)} ms, busy ${busy.toFixed(0).padStart(4)} ms | ${costliest(byFunction)}`;
  } finally {
    await context.close();
  }
}

measurePagesAtScales({
  name: "return-visit",
  port: 8966,
  pages: PAGES,
  heading: (scale) => `${scale}×: a return to each page, its lists held`,
  measure: returnTo,
});
