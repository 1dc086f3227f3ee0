// A scroll through each page's windowed list, in Debian's Chromium against the
// stand-in grown to a contracting business's size (1×) and ten times it
// (bench/support/businessGrowth.mjs): the page is opened, left to load and
// settle, then the window is scrolled 400 px a frame for 60 frames.
//   - frames: the median and slowest frame, and how many took over 50 ms;
//   - busy: ms of the page's thread spent in script, style and the garbage
//     collector per frame (a CPU profile of the scroll), and the three
//     functions with the most of it (named in a build made with
//     `npx vite build --minify false`).
// A windowed list draws the rows that come into view: its busy time per frame
// stays flat from 1× to 10×.
//
//   node bench/navigation/listScroll.mjs [--scales 1,10] [--pages /app/contacts,…]
//   node bench/navigation/listScroll.mjs --port 8967 --builds name=DIR,name=DIR [--scales 1,10]
//
// A measurement, not a test.
import { growBusiness } from "../support/businessGrowth.mjs";
import { selfTimeByFunction } from "../support/cpuProfile.mjs";
import { frameSummary, scrollFrames } from "../support/pageGrowth.mjs";
import {
  CHANGE_PROBE,
  benchNumbers,
  benchOption,
  runBench,
  signIn,
  signedInContext,
  waitUntilLoaded,
  withBenchBuilds,
} from "../support/pageBench.mjs";

const SCALES = benchNumbers("scales", [1, 10]);
const PAGES = benchOption(
  "pages",
  "/app/contacts,/app/projects,/app/leads,/app/subcontractors,/app/equipment,/app/command-center",
).split(",");
const STEPS = 60;
const SAMPLING_US = 100;

/** A function's name and its chunk's; none for the idle thread and the engine's own bookkeeping. */
function functionOf({ functionName, url }) {
  if (functionName === "(idle)" || functionName === "(program)" || functionName === "(root)") return null;
  return url ? `${functionName || "(anonymous)"} (${url.split("/").pop()?.split("-")[0]})` : functionName;
}

async function scrollThrough(browser, origin, token, address) {
  const context = await signedInContext(browser, origin, token, { probes: [[CHANGE_PROBE, false]] });
  try {
    const page = await context.newPage();
    await page.goto(address);
    await page.locator("main h1").first().waitFor();
    await waitUntilLoaded(page);
    const session = await context.newCDPSession(page);
    await session.send("Profiler.enable");
    await session.send("Profiler.setSamplingInterval", { interval: SAMPLING_US });
    await session.send("Profiler.start");
    const { frames } = await scrollFrames(page, { steps: STEPS });
    const { profile } = await session.send("Profiler.stop");
    await session.detach();
    const byFunction = [...selfTimeByFunction(profile, functionOf)].sort((a, b) => b[1] - a[1]);
    const busy = byFunction.reduce((sum, [, ms]) => sum + ms, 0);
    const { median, max, slow } = frameSummary(frames);
    const top = byFunction
      .slice(0, 3)
      .map(([name, ms]) => `${name} ${(ms / STEPS).toFixed(1)}`)
      .join("; ");
    return `frames ${median.toFixed(1).padStart(5)} / ${max.toFixed(0).padStart(4)} ms, ${String(slow).padStart(2)} over 50 ms, busy ${(busy / STEPS).toFixed(1).padStart(5)} ms a frame | ${top}`;
  } catch (error) {
    return `failed: ${String(error.message).split("\n")[0].slice(0, 80)}`;
  } finally {
    await context.close();
  }
}

runBench(() =>
  withBenchBuilds({ name: "list-scroll", port: 8967, controls: true }, async ({ server, origin, browser, builds, serve }) => {
    for (const [name, dir] of builds ?? [["", null]]) {
      if (dir) await serve(dir);
      for (const scale of SCALES) {
        await growBusiness(origin, server.store, scale);
        const token = await signIn(origin);
        console.log(`\n${name || "this build"}, ${scale}×: a scroll through each page's list, ${STEPS} frames of 400 px`);
        for (const address of PAGES)
          console.log(`  ${address.padEnd(22)} ${await scrollThrough(browser, origin, token, address)}`);
      }
    }
  }),
);
