// Operator console benchmark: how long the customer list takes to draw after
// the service's answer, and how long one keystroke in its search takes to
// filter and draw, in Debian's Chromium with the built interface. The list's
// answer is served by the page's network layer, so only the interface is
// measured. Each size runs in the same browser, the small list being the
// yardstick for the large one.
//
// When a desktop build for the same API address is at hand, the list is then
// measured as the stand-in serves it (its seeded customers and as many more as
// each size), in Chromium and in the desktop shell through WebKitWebDriver, the
// operator opening it from the console's navigation. Its answer's moment is when
// the stand-in finished sending it, so both runtimes' transports count alike.
//
//   node bench/console/run.mjs [--sizes 20,2000] [--runs 5]
//   VELMORA_API_BASE_URL=http://127.0.0.1:18733/api/v1 make desktop   (once, for the desktop shell)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18733/api/v1 node bench/console/run.mjs [--runs 3]
//
// It builds the interface into a temporary folder first; with a desktop build the
// stand-in listens on the port of VELMORA_API_BASE_URL (default 18733) and the
// interface is built for it. A measurement, not a test.
import { desktopExecutable } from "../../e2e/support/desktopShell.mjs";
import {
  ACTION_PROBE,
  ANSWER_PROBE,
  benchNumber,
  benchNumbers,
  CHANGE_PROBE,
  control,
  DEMO_OWNER,
  median,
  runBench,
  settledAt,
  signedInContext,
  withPageBench,
} from "../support/pageBench.mjs";
import { listAnswerLog, medianOfRuns, probeInChromium, probeInDesktopShell } from "../support/shellAndChromium.mjs";
import { addCustomers, OPERATOR, syntheticCustomers } from "./customers.mjs";
import { CONSOLE_READY, pageProbe } from "./pageProbe.mjs";

const SIZES = benchNumbers("sizes", [20, 2000]);
const RUNS = benchNumber("runs", 5);
const QUERY = "harbor 1";
const TARGETS = { draw: 300, keystroke: 50 };
// The shell asks the address its build was made for: the stand-in listens there when there is one.
const SHELL = desktopExecutable() !== null;
const apiBase = SHELL ? new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18733/api/v1") : undefined;
// When the stand-in finished sending each answer of GET /console/customers: the answer's moment.
const answers = listAnswerLog(/^\/api\/v1\/console\/customers(\?|$)/);
const PAGE = {
  link: "/console/customers",
  probe: pageProbe(QUERY),
  name: "console",
  account: { email: OPERATOR.email, password: DEMO_OWNER.password },
  start: "/console",
  ready: CONSOLE_READY,
};

// Nothing changes for this long before a frame counts as the last one.
const QUIET_MS = 250;

async function measureSize(browser, serviceUrl, size) {
  const customers = JSON.stringify(syntheticCustomers(size));
  const draws = [];
  const keystrokes = [];
  for (let run = 0; run < RUNS; run += 1) {
    // The whole document counts: the answer is served by the page's network layer.
    const context = await signedInContext(browser, serviceUrl, "bench-token", {
      probes: [
        [ANSWER_PROBE, "/console/customers$"],
        [ACTION_PROBE, ["keydown"]],
        [CHANGE_PROBE, false],
      ],
    });
    await context.route("**/api/v1/**", (route) => {
      const { pathname } = new URL(route.request().url());
      if (pathname.endsWith("/auth/me")) return route.fulfill({ json: OPERATOR });
      if (pathname.endsWith("/console/customers")) return route.fulfill({ body: customers, contentType: "application/json" });
      return route.fulfill({ status: 404, json: { detail: "Not found" } });
    });
    const page = await context.newPage();
    await page.goto("/console/customers");
    await page.getByRole("article").first().waitFor();
    const drawnAt = await settledAt(page, QUIET_MS);
    const answeredAt = await page.evaluate(() => window.__answeredAt);
    draws.push(drawnAt - answeredAt);

    const search = page.getByRole("searchbox", { name: "Search customers" });
    await search.click();
    for (const character of QUERY) {
      await page.keyboard.type(character);
      const filteredAt = await settledAt(page, QUIET_MS);
      keystrokes.push(filteredAt - (await page.evaluate(() => window.__actedAt)));
    }
    await context.close();
  }
  return {
    size,
    draw: median(draws),
    drawMax: Math.max(...draws),
    keystroke: median(keystrokes),
    keystrokeMax: Math.max(...keystrokes),
  };
}

/** RUNS runs of the list as the stand-in serves it with `size` more customers; the median of each figure. */
function measureServed(server, origin, measure, size) {
  return medianOfRuns({
    runs: RUNS,
    prepare: async () => {
      await control(origin, "POST", "/__control/reset");
      addCustomers(server.store, size);
      answers.answers.length = 0;
    },
    measure: async () => answers.withDraw(await measure()),
    keys: ["draw", "keystroke"],
  });
}

async function measureInShellAndChromium(server, origin, browser) {
  console.log(`\nCustomer list as the stand-in serves it, median of ${RUNS} runs; keystrokes typing "${QUERY}"`);
  console.log("where          |  more | listed | draw after answer | per keystroke");
  /** @type {[string, () => Promise<any>][]} */
  const sides = [
    ["Chromium", () => probeInChromium(browser, origin, PAGE)],
    ["desktop shell", () => probeInDesktopShell(PAGE)],
  ];
  for (const [where, measure] of sides) {
    for (const size of SIZES) {
      try {
        const row = await measureServed(server, origin, measure, size);
        const ms = (value) => (value === null ? "n/a" : `${value.toFixed(1)} ms`);
        console.log(
          `${where.padEnd(14)} | ${String(size).padStart(5)} | ${String(row.listed).padStart(6)} | ${ms(row.draw).padStart(17)} | ${ms(row.keystroke).padStart(13)}`,
        );
      } catch (error) {
        console.log(`${where.padEnd(14)} | ${String(size).padStart(5)} | not measured: ${error.message.split("\n")[0]}`);
      }
    }
  }
}

async function main() {
  await withPageBench(
    { name: "console", controls: true, apiBase, onServer: answers.onServer },
    async ({ server, origin, browser }) => {
      const results = [];
      for (const size of SIZES) results.push(await measureSize(browser, origin, size));
      console.log(`\nCustomer list, median of ${RUNS} runs (max in brackets); keystrokes typing "${QUERY}"`);
      console.log("customers | draw after answer | per keystroke");
      for (const row of results) {
        console.log(
          `${String(row.size).padStart(9)} | ${row.draw.toFixed(1).padStart(8)} ms (${row.drawMax.toFixed(1)}) | ${row.keystroke.toFixed(1).padStart(6)} ms (${row.keystrokeMax.toFixed(1)})`,
        );
      }
      if (SHELL) await measureInShellAndChromium(server, origin, browser);
      else console.log("No desktop build (build/desktop/src/velmora): the desktop shell is left out.");
      console.log(`targets at 2000: draw ≤ ${TARGETS.draw} ms, keystroke ≤ ${TARGETS.keystroke} ms`);
    },
  );
}

runBench(main);
