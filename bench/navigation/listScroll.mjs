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
import { measurePagesAtScales } from "../support/pagesAtScales.mjs";
import { costliest, profiledStep } from "../support/cpuProfile.mjs";
import { frameSummary, scrollFrames } from "../support/pageGrowth.mjs";
import { CHANGE_PROBE, signedInContext, waitUntilLoaded } from "../support/pageBench.mjs";

const PAGES = "/app/contacts,/app/projects,/app/leads,/app/subcontractors,/app/equipment,/app/command-center";
const STEPS = 60;

async function scrollThrough(browser, origin, token, address) {
  const context = await signedInContext(browser, origin, token, { probes: [[CHANGE_PROBE, false]] });
  try {
    const page = await context.newPage();
    await page.goto(address);
    await page.locator("main h1").first().waitFor();
    await waitUntilLoaded(page);
    const {
      result: { frames },
      busy,
      byFunction,
    } = await profiledStep(context, page, () => scrollFrames(page, { steps: STEPS }));
    const { median, max, slow } = frameSummary(frames);
    return `frames ${median.toFixed(1).padStart(5)} / ${max.toFixed(0).padStart(4)} ms, ${String(slow).padStart(2)} over 50 ms, busy ${(busy / STEPS).toFixed(1).padStart(5)} ms a frame | ${costliest(byFunction, STEPS, 1)}`;
  } finally {
    await context.close();
  }
}

measurePagesAtScales({
  name: "list-scroll",
  port: 8967,
  pages: PAGES,
  heading: (scale) => `${scale}×: a scroll through each page's list, ${STEPS} frames of 400 px`,
  measure: scrollThrough,
});
