// Equipment benchmark: how long the register takes to draw with its five counts
// after the service's answer, and to draw again after a change of workspace or
// of view (each with its request), with the seeded register (about 60 records,
// the yardstick) and with 2,000 more added through the stand-in's equipment
// growth route. Measured in Debian's Chromium and, when a desktop build for the
// same API address is at hand, in the desktop shell through WebKitWebDriver.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18741/api/v1 node bench/equipment/run.mjs [--grow 2000] [--runs 3]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL (default 18741) and
// serves an interface built for it. A measurement, not a test.
import { desktopExecutable } from "../../e2e/support/desktopShell.mjs";
import { benchOption, control, runBench, withPageBench } from "../support/pageBench.mjs";
import { listAnswerLog, medianOfRuns, probeInChromium, probeInDesktopShell } from "../support/shellAndChromium.mjs";
import { PAGE_PROBE } from "./pageProbe.mjs";

const GROW = Number(benchOption("grow", "2000"));
const RUNS = Number(benchOption("runs", "3"));
const TARGET_MS = 300;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18741/api/v1");
const serviceUrl = apiBase.origin;
// When the stand-in finished sending each answer of the list: the answer's moment.
const answers = listAnswerLog(/^\/api\/v1\/equipment(\?|$)/);
const PAGE = { link: "/app/equipment", probe: PAGE_PROBE, name: "equipment" };

/** Back to the seed, then `grow` more records for the demo customer. */
async function prepareRegister(grow) {
  await control(serviceUrl, "POST", "/__control/reset");
  if (grow > 0) await control(serviceUrl, "POST", "/api/v1/__test__/equipment/grow", { count: grow });
  answers.answers.length = 0;
}

async function measureRegister(measure, grow) {
  return medianOfRuns({
    runs: RUNS,
    prepare: () => prepareRegister(grow),
    measure: async () => answers.withDraw(await measure()),
    keys: ["draw", "workspace", "view"],
  });
}

function printRow(where, grow, figures) {
  const ms = (value, width) => (value === null || value === undefined ? "n/a" : `${value.toFixed(1)} ms`).padStart(width);
  console.log(
    `${where.padEnd(14)} | ${`+${grow}`.padStart(6)} | ${String(figures.listed).padStart(6)} | ${ms(figures.draw, 17)} | ${ms(figures.workspace, 16)} | ${ms(figures.view, 12)}`,
  );
}

async function main() {
  await withPageBench({ name: "equipment-dist", controls: true, apiBase, onServer: answers.onServer }, async ({ browser }) => {
    console.log(`\nEquipment register, median of ${RUNS} runs; the seeded register is the yardstick for the grown one`);
    console.log("where          | grown  | listed | draw after answer | workspace change | view change (each with its request)");
    for (const grow of [0, GROW])
      printRow("Chromium", grow, await measureRegister(() => probeInChromium(browser, serviceUrl, PAGE), grow));
    if (!desktopExecutable()) {
      console.log("No desktop build (build/desktop/src/velmora): the desktop shell is left out.");
    } else {
      for (const grow of [0, GROW]) {
        try {
          printRow("desktop shell", grow, await measureRegister(() => probeInDesktopShell(PAGE), grow));
        } catch (error) {
          console.log(`desktop shell  | not measured: ${error.message.split("\n")[0]}`);
        }
      }
    }
    console.log(`target with ${GROW} more: every time ≤ ${TARGET_MS} ms`);
  });
}

runBench(main);
