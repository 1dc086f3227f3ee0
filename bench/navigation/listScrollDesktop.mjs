// A scroll through a page's windowed list in the desktop shell (the real
// executable under Xvfb through WebKitWebDriver), with Chromium beside it, at a
// contracting business's size (1×) and ten times it (bench/support/businessGrowth.mjs):
// the owner follows a sidebar link from the settings page, lets the page load and
// settle, then scrolls the window 400 px a frame for 60 frames.
//   - frames: the median and slowest frame, and how many took over 50 ms.
// WebKit gives no CPU profile through WebDriver; listScroll.mjs has Chromium's.
//
//   VELMORA_E2E_DESKTOP_EXE=BUILD/src/velmora VELMORA_API_BASE_URL=http://127.0.0.1:19461/api/v1 \
//     node bench/navigation/listScrollDesktop.mjs [--runs 3] [--scales 1,10] [--pages /app/contacts,…] [--builds name=EXE,name=EXE]
//
// With --builds, every named executable (in its build folder, for the same
// address) is measured at each page, the runtimes taking turns run by run;
// Chromium is measured with the interface the stand-in serves from --dist
// (default dist-windows), built for the same address. Medians of the runs.
// A measurement, not a test.
import { PROBE_HELPERS, runPagesInShellsAndChromium, runsLine } from "../support/shellAndChromium.mjs";
import { scrollInPage } from "../support/pageGrowth.mjs";
import { openByLink } from "./openByLink.mjs";

const STEPS = 60;
const STEP_PX = 400;

// In the page, settled on the settings page with `link` drawn: the open, the load, then the timed scroll.
// Run as the body of an async function with `args`.
const SCROLL_PROBE = String.raw`
${PROBE_HELPERS}
const [link, steps, stepPx] = args;
${openByLink}
${scrollInPage}
await loaded();
await openByLink(link);
await loaded();
const { frames } = await scrollInPage({ selector: null, steps, stepPx });
return { median: median(frames), max: Math.max(...frames), slow: frames.filter((ms) => ms > 50).length };`;

runPagesInShellsAndChromium({
  name: "list-scroll-desktop",
  pages: "/app/contacts,/app/projects,/app/command-center,/app/subcontractors",
  heading: (scale, runs) =>
    `${scale}×: a scroll through each page's list, ${STEPS} frames of ${STEP_PX} px, median of ${runs} runs`,
  probe: SCROLL_PROBE,
  argsOf: (link) => [link, STEPS, STEP_PX],
  line: (runs) =>
    runsLine(
      runs,
      (at) =>
        `frames ${at("median").toFixed(1).padStart(5)} / ${at("max").toFixed(0).padStart(4)} ms, ${String(at("slow")).padStart(2)} of ${STEPS} over 50 ms`,
    ),
});
