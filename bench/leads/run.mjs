// Leads benchmark: how long the leads page takes to draw after the service's
// list answer, and to draw again after a keystroke in the search box or a
// press of a section header, with the seeded pipeline (about 400 leads, the
// yardstick) and with 5,000 more leads of every status added through the
// stand-in's leads growth control. Measured in Debian's Chromium and, when a
// desktop build for the same API address is at hand, in the desktop shell.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18741/api/v1 make client   (once, for the desktop shell)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18741/api/v1 node bench/leads/run.mjs [--grow 5000] [--runs 3]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL (default 18741) and
// serves an interface built for it. A measurement, not a test.
import { desktopExecutable } from "../../e2e/support/desktopShell.mjs";
import { benchOption, control, runBench, withPageBench } from "../support/pageBench.mjs";
import { listAnswerLog, medianOfRuns, probeInChromium, probeInDesktopShell } from "../support/shellAndChromium.mjs";
import { PAGE_PROBE } from "./pageProbe.mjs";

const GROW = Number(benchOption("grow", "5000"));
const RUNS = Number(benchOption("runs", "3"));
const TARGET_MS = 300;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18741/api/v1");
const serviceUrl = apiBase.origin;
const answers = listAnswerLog(/^\/api\/v1\/leads(\?|$)/);
const PAGE = { link: "/app/leads", probe: PAGE_PROBE, name: "leads" };

/** Back to the seed, then `grow` more leads for the demo customer. */
async function preparePipeline(grow) {
  await control(serviceUrl, "POST", "/__control/reset");
  if (grow > 0) await control(serviceUrl, "POST", "/api/v1/__test__/leads/grow", { count: grow });
  answers.answers.length = 0;
}

function printRow(where, figures) {
  const ms = (value, width) => (value === null ? "n/a" : `${value.toFixed(1)} ms`).padStart(width);
  console.log(
    `${where.padEnd(14)} | ${String(figures.total).padStart(6)} | ${String(figures.listed).padStart(6)} | ${ms(figures.draw, 17)} | ${ms(figures.received, 16)} | ${ms(figures.search, 12)} | ${ms(figures.toggle, 14)}`,
  );
}

const measureAt = (measure, grow) =>
  medianOfRuns({
    runs: RUNS,
    prepare: () => preparePipeline(grow),
    measure: async () => answers.withDraw(await measure()),
    keys: ["draw", "received", "search", "toggle"],
  });

async function main() {
  await withPageBench({ name: "leads-dist", controls: true, apiBase, onServer: answers.onServer }, async ({ browser }) => {
    console.log(`\nLeads page, median of ${RUNS} runs; the seeded pipeline is the yardstick for the grown one`);
    console.log("where          |  leads |  drawn | draw after answer | after receipt  | search key | section toggle");
    for (const grow of [0, GROW]) printRow("Chromium", await measureAt(() => probeInChromium(browser, serviceUrl, PAGE), grow));
    if (!desktopExecutable()) {
      console.log("No desktop build (build/desktop/src/velmora): the desktop shell is left out.");
    } else {
      for (const grow of [0, GROW]) {
        try {
          printRow("desktop shell", await measureAt(() => probeInDesktopShell(PAGE), grow));
        } catch (error) {
          console.log(`desktop shell  | not measured: ${error.message.split("\n")[0]}`);
        }
      }
    }
    console.log(`target with ${GROW} more: every time ≤ ${TARGET_MS} ms`);
  });
}

runBench(main);
