// A return to a page in the desktop shell (the real executable under Xvfb
// through WebKitWebDriver), with Chromium beside it, at a contracting business's
// size (1×) and ten times it (bench/support/businessGrowth.mjs): the owner is on
// the settings page, follows a sidebar link, waits until the page has settled,
// goes back, and follows the link again, with the page's lists held.
//   - shown: ms from the second click to the first frame with the page's heading;
//   - held: for 2 s after that click, a chain of posted messages measures how
//     long the page's thread keeps each next turn waiting; the sum of every wait
//     beyond 50 ms (what a key pressed then would wait for) and the longest one.
// WebKit gives no CPU profile through WebDriver, so both runtimes are measured
// this way (returnVisit.mjs has Chromium's profile).
//
//   VELMORA_E2E_DESKTOP_EXE=BUILD/src/velmora VELMORA_API_BASE_URL=http://127.0.0.1:19461/api/v1 \
//     node bench/navigation/returnVisitDesktop.mjs [--runs 3] [--scales 1,10] [--pages /app/projects,…] [--builds name=EXE,name=EXE]
//
// With --builds, every named executable (in its build folder, for the same
// address) is measured at each page, the runtimes taking turns run by run;
// Chromium is measured with the interface the stand-in serves from --dist
// (default dist-windows), built for the same address. Medians of the runs.
// A measurement, not a test.
import { PROBE_HELPERS, runPagesInShellsAndChromium, runsLine } from "../support/shellAndChromium.mjs";
import { openByLink } from "./openByLink.mjs";

const AFTER_MS = 2000;
const WAIT_BEYOND_MS = 50;

// In the page, settled on the settings page with `link` drawn: the open, the settle, the way back, then the
// timed return with the page's thread watched. Run as the body of an async function with `args`.
const RETURN_PROBE = String.raw`
${PROBE_HELPERS}
const [link, afterMs, beyondMs] = args;
${openByLink}
const from = location.pathname;
await loaded();
await openByLink(link);
await loaded();
history.back();
await waitFor(() => location.pathname === from && document.querySelector(link) !== null);
await quiet();
let held = 0;
let longest = 0;
const watched = new Promise((resolve) => {
  const channel = new MessageChannel();
  const end = performance.now() + afterMs;
  let last = performance.now();
  channel.port1.onmessage = () => {
    const now = performance.now();
    const wait = now - last;
    longest = Math.max(longest, wait);
    if (wait > beyondMs) held += wait - beyondMs;
    last = now;
    if (now < end) channel.port2.postMessage(0);
    else resolve();
  };
  channel.port2.postMessage(0);
});
const shown = await openByLink(link);
await watched;
return { shown, held, longest };`;

runPagesInShellsAndChromium({
  name: "return-visit-desktop",
  pages: "/app,/app/projects,/app/leads,/app/contacts,/app/calendar,/app/subcontractors",
  heading: (scale, runs) => `${scale}×: a return to each page, its lists held, median of ${runs} runs`,
  probe: RETURN_PROBE,
  argsOf: (link) => [link, AFTER_MS, WAIT_BEYOND_MS],
  line: (runs) =>
    runsLine(
      runs,
      (at) =>
        `shown ${at("shown").toFixed(0).padStart(4)} ms, held ${at("held").toFixed(0).padStart(5)} ms beyond ${WAIT_BEYOND_MS} ms, longest ${at("longest").toFixed(0).padStart(4)} ms`,
    ),
});
