// Contacts benchmark: how long the contacts list takes to draw after the
// service's answer, and to filter again after a change of letter (in the page)
// or of type (one request), with the seeded address book (about 400 contacts,
// the yardstick) and with 5,000 more added through the stand-in's contacts
// growth control. Measured in Debian's Chromium and, when a desktop build for
// the same API address is at hand, in the desktop shell through WebKitWebDriver.
// An answer's moment is when the stand-in finished sending it, so both runtimes'
// transports (fetch, the shell's native HTTP facility) count alike.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18733/api/v1 make desktop   (once, for the desktop shell)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18733/api/v1 node bench/contacts/run.mjs [--grow 5000] [--runs 3]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL (default 18733) and
// serves an interface built for it. A measurement, not a test.
import { desktopExecutable } from "../../e2e/support/desktopShell.mjs";
import { benchOption, control, runBench, withPageBench } from "../support/pageBench.mjs";
import { listAnswerLog, medianOfRuns, probeInChromium, probeInDesktopShell } from "../support/shellAndChromium.mjs";
import { PAGE_PROBE } from "./pageProbe.mjs";

const GROW = Number(benchOption("grow", "5000"));
const RUNS = Number(benchOption("runs", "3"));
const TARGET_MS = 300;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18733/api/v1");
const serviceUrl = apiBase.origin;
// When the stand-in finished sending each answer of GET /contacts: the answer's moment.
const answers = listAnswerLog(/^\/api\/v1\/contacts(\?|$)/);
const PAGE = { link: "/app/contacts", probe: PAGE_PROBE, name: "contacts" };

/** Back to the seed, then `grow` more contacts for the demo customer. */
async function prepareBook(grow) {
  await control(serviceUrl, "POST", "/__control/reset");
  if (grow > 0) await control(serviceUrl, "POST", "/api/v1/__test__/contacts/grow", { count: grow });
  answers.answers.length = 0;
}

/** RUNS runs on a fresh book each time; the median of each figure. */
async function measureBook(measure, grow) {
  const book = await medianOfRuns({
    runs: RUNS,
    prepare: () => prepareBook(grow),
    measure: async () => answers.withDraw(await measure()),
    keys: ["listed", "draw", "letter", "type"],
  });
  return { ...book, rendered: book.listed };
}

function printRow(where, book) {
  const ms = (value, width) => (value === null ? "n/a" : `${value.toFixed(1)} ms`).padStart(width);
  console.log(
    `${where.padEnd(14)} | ${String(book.total).padStart(6)} | ${String(book.rendered).padStart(8)} | ${ms(book.draw, 17)} | ${ms(book.letter, 13)} | ${ms(book.type, 12)}`,
  );
}

async function main() {
  await withPageBench({ name: "contacts-dist", controls: true, apiBase, onServer: answers.onServer }, async ({ browser }) => {
    console.log(`\nContacts list, median of ${RUNS} runs; the seeded book is the yardstick for the grown one`);
    console.log("where          | active | rendered | draw after answer | letter change | type change (with its request)");
    for (const grow of [0, GROW]) printRow("Chromium", await measureBook(() => probeInChromium(browser, serviceUrl, PAGE), grow));
    if (!desktopExecutable()) {
      console.log("No desktop build (build/desktop/src/velmora): the desktop shell is left out.");
    } else {
      for (const grow of [0, GROW]) {
        try {
          printRow("desktop shell", await measureBook(() => probeInDesktopShell(PAGE), grow));
        } catch (error) {
          console.log(`desktop shell  | not measured: ${error.message.split("\n")[0]}`);
        }
      }
    }
    console.log(`target with ${GROW} more: every time ≤ ${TARGET_MS} ms`);
  });
}

runBench(main);
