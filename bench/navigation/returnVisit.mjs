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
import { growBusiness } from "../support/businessGrowth.mjs";
import { openByLink } from "./openByLink.mjs";
import { selfTimeByFunction } from "../support/cpuProfile.mjs";
import {
  CHANGE_PROBE,
  benchNumbers,
  benchOption,
  runBench,
  settledAfterBack,
  settledPageWithLink,
  signIn,
  signedInContext,
  waitUntilLoaded,
  withBenchBuilds,
} from "../support/pageBench.mjs";

const SCALES = benchNumbers("scales", [1, 10]);
const PAGES = benchOption(
  "pages",
  "/app,/app/projects,/app/leads,/app/contacts,/app/subcontractors,/app/equipment,/app/employees,/app/calendar,/app/finance,/app/command-center,/app/timesheets,/app/time-clock,/app/documents,/app/forms",
).split(",");
const AFTER_MS = 2000;
const SAMPLING_US = 100;

/** A function's name and its chunk's; none for the idle thread and the engine's own bookkeeping. */
function functionOf({ functionName, url }) {
  if (functionName === "(idle)" || functionName === "(program)" || functionName === "(root)") return null;
  return url ? `${functionName || "(anonymous)"} (${url.split("/").pop()?.split("-")[0]})` : functionName;
}

async function returnTo(browser, origin, token, address) {
  const context = await signedInContext(browser, origin, token, { probes: [[CHANGE_PROBE, false]] });
  try {
    const link = `nav a[href="${address}"]`;
    const page = await settledPageWithLink(context, "/app/settings", link);
    await page.evaluate(openByLink, link);
    await waitUntilLoaded(page);
    await settledAfterBack(page, "/app/settings");
    const session = await context.newCDPSession(page);
    await session.send("Profiler.enable");
    await session.send("Profiler.setSamplingInterval", { interval: SAMPLING_US });
    await session.send("Profiler.start");
    const shown = await page.evaluate(openByLink, link);
    await page.waitForTimeout(AFTER_MS);
    const { profile } = await session.send("Profiler.stop");
    await session.detach();
    const byFunction = [...selfTimeByFunction(profile, functionOf)].sort((a, b) => b[1] - a[1]);
    const busy = byFunction.reduce((sum, [, ms]) => sum + ms, 0);
    const top = byFunction
      .slice(0, 3)
      .map(([name, ms]) => `${name} ${ms.toFixed(0)}`)
      .join("; ");
    return `shown ${shown.toFixed(0).padStart(4)} ms, busy ${busy.toFixed(0).padStart(4)} ms | ${top}`;
  } catch (error) {
    return `failed: ${String(error.message).split("\n")[0].slice(0, 80)}`;
  } finally {
    await context.close();
  }
}

runBench(() =>
  withBenchBuilds({ name: "return-visit", port: 8966, controls: true }, async ({ server, origin, browser, builds, serve }) => {
    for (const [name, dir] of builds ?? [["", null]]) {
      if (dir) await serve(dir);
      for (const scale of SCALES) {
        await growBusiness(origin, server.store, scale);
        const token = await signIn(origin);
        console.log(`\n${name || "this build"}, ${scale}×: a return to each page, its lists held`);
        for (const address of PAGES) console.log(`  ${address.padEnd(22)} ${await returnTo(browser, origin, token, address)}`);
      }
    }
  }),
);
