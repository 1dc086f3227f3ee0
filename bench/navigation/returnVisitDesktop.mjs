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
import { desktopExecutable } from "../../e2e/support/desktopShell.mjs";
import { growBusiness } from "../support/businessGrowth.mjs";
import { PROBE_HELPERS, probeShellsBesideChromium } from "../support/shellAndChromium.mjs";
import { openByLink } from "./openByLink.mjs";
import {
  benchNumber,
  benchNumbers,
  benchOption,
  buildsOption,
  median,
  runBench,
  signIn,
  withBuildsBench,
} from "../support/pageBench.mjs";

const RUNS = benchNumber("runs", 3);
const SCALES = benchNumbers("scales", [1, 10]);
const PAGES = benchOption("pages", "/app,/app/projects,/app/leads,/app/contacts,/app/calendar,/app/subcontractors").split(",");
const DIST = benchOption("dist", "dist-windows");
// [name, executable] pairs; without --builds, the build the e2e helpers find.
const BUILDS = buildsOption() ?? [["shell", null]];
const AFTER_MS = 2000;
const WAIT_BEYOND_MS = 50;
const FROM = "/app/settings";
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:19461/api/v1");

// In the page, settled on FROM with `link` drawn: the open, the settle, the way back, then the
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

/** The medians of the runs' figures, and how many runs failed. */
function line(runs) {
  const done = runs.filter((run) => !(run instanceof Error));
  const failed = runs.length - done.length;
  if (done.length === 0) return `failed: ${String(runs[0].message).split("\n")[0].slice(0, 80)}`;
  const at = (key) => median(done.map((run) => run[key])).toFixed(0);
  return `shown ${at("shown").padStart(4)} ms, held ${at("held").padStart(5)} ms beyond ${WAIT_BEYOND_MS} ms, longest ${at("longest").padStart(4)} ms${failed ? ` (${failed} failed)` : ""}`;
}

runBench(async () => {
  if (!desktopExecutable() && BUILDS.every(([, executable]) => !executable))
    throw new Error("No desktop build: build one for this API address first (see the heading).");
  await withBuildsBench(
    { name: "return-visit-desktop", port: Number(apiBase.port), controls: true },
    async ({ server, origin, browser, serve }) => {
      await serve(DIST);
      for (const scale of SCALES) {
        await growBusiness(origin, server.store, scale);
        const token = await signIn(origin);
        console.log(`\n${scale}×: a return to each page, its lists held, median of ${RUNS} runs`);
        for (const address of PAGES) {
          const link = `nav a[href="${address}"]`;
          const runs = await probeShellsBesideChromium({
            builds: BUILDS,
            browser,
            origin,
            token,
            from: FROM,
            link,
            probe: RETURN_PROBE,
            args: [link, AFTER_MS, WAIT_BEYOND_MS],
            runs: RUNS,
            name: "return-visit-desktop",
          });
          for (const [name, figures] of runs) console.log(`  ${address.padEnd(20)} ${name.padEnd(10)} ${line(figures)}`);
        }
      }
    },
  );
});
