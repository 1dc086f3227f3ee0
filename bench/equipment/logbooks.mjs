// Equipment logbooks as they grow, in Debian's Chromium with the built interface
// and the stand-in: Truck 10's inspection, repair and parts logbooks grown by
// 500 entries each (1×) and by 5,000 each (10×), their three sections open. For
// each size:
//   - first draw: ms from pressing the record in the list to the settled detail
//     pane, beside the data-alone floor (the record's detail read fetched and
//     parsed in a blank page, from its navigation start);
//   - DOM elements and JS heap once settled, and the most elements met while
//     scrolling down the page;
//   - scroll frames: 40 frames of 300 px each, median, largest and those over 50 ms.
// A bounded pane stays flat from 1× to 10× in elements and frames.
//
//   node bench/equipment/logbooks.mjs [--entries 500] [--runs 3]
//   node bench/equipment/logbooks.mjs --port 8964 --builds before=DIR_A,after=DIR_B [--runs 3]
//
// The second form compares builds made beforehand (each for
// http://127.0.0.1:PORT/api/v1), taking turns run by run. A measurement, not a test.
import {
  benchNumber,
  CHANGE_PROBE,
  control,
  runBench,
  settledAt,
  signedInContext,
  signIn,
  withBenchBuilds,
} from "../support/pageBench.mjs";
import {
  dataFloor,
  frameSummary,
  GROWTH_HEADER,
  pageWeight,
  printGrowthRow,
  recordReads,
  scrollFrames,
} from "../support/pageGrowth.mjs";

const ENTRIES = benchNumber("entries", 500);
const RUNS = benchNumber("runs", 3);
const SCALES = [1, 10];
const RECORD = { id: 3, name: "Truck 10" };
const OPEN_SECTIONS = ["inspection", "repairs", "parts"];

async function prepare(origin, entries) {
  await control(origin, "POST", "/__control/reset");
  await control(origin, "POST", `/api/v1/__test__/equipment/${RECORD.id}/logbooks/grow`, {
    entries: 0,
    upcoming: 0,
    inspections: entries,
    repairs: entries,
    parts: entries,
  });
}

async function measureRun(browser, origin) {
  const token = await signIn(origin);
  const context = await signedInContext(browser, origin, token, {
    viewport: { width: 1440, height: 900 },
    probes: [
      [CHANGE_PROBE, true],
      [(open) => localStorage.setItem("project-velmora-equipment-accordions", JSON.stringify(open)), OPEN_SECTIONS],
    ],
  });
  try {
    const page = await context.newPage();
    const reads = recordReads(page, new RegExp(`^/api/v1/equipment/${RECORD.id}$`));
    await page.goto("/app/equipment");
    await page.locator('[aria-labelledby="equipment-list-heading"] li button').first().waitFor({ timeout: 120_000 });
    await settledAt(page);
    // The list is drawn as scrolled: scroll it until the record's entry is drawn, then press it.
    const pressed = await page.evaluate(async (name) => {
      const list = document.querySelector('[aria-labelledby="equipment-list-heading"]');
      const find = () => [...(list?.querySelectorAll("li button") ?? [])].find((button) => button.textContent?.startsWith(name));
      while (!find()) {
        const scroller = list?.querySelector(".overflow-y-auto");
        if (!scroller) throw new Error(`No entry ${name}`);
        scroller.scrollBy(0, scroller.clientHeight / 2);
        await new Promise((resolve) => requestAnimationFrame(resolve));
      }
      const at = performance.now();
      /** @type {HTMLElement} */ (find()).click();
      return at;
    }, RECORD.name);
    await page.getByRole("heading", { name: RECORD.name }).waitFor({ timeout: 120_000 });
    await page.locator("#equipment-section-parts li").first().waitFor({ timeout: 120_000 });
    const drawn = (await settledAt(page)) - pressed;
    const settled = await pageWeight(page);
    const scroll = await scrollFrames(page, { steps: 40, stepPx: 300 });
    const floor = await dataFloor(page, token, reads.slice(-1));
    return { drawn, floor, ...settled, scrolled: scroll.elements, ...frameSummary(scroll.frames) };
  } finally {
    await context.close();
  }
}

runBench(() =>
  withBenchBuilds({ name: "equipment-logbooks", port: 8964, controls: true }, async ({ origin, browser, builds, takeTurns }) => {
    console.log(
      `\n${RECORD.name}'s inspection, repair and parts logbooks in Chromium, median of ${RUNS} runs${builds ? ", builds taking turns" : ""}`,
    );
    console.log(GROWTH_HEADER);
    for (const scale of SCALES) {
      await prepare(origin, ENTRIES * scale);
      for (const [name, runs] of await takeTurns(RUNS, () => measureRun(browser, origin)))
        printGrowthRow(name ? `${scale}×, ${name}` : `${scale}× +${ENTRIES * scale} each`, runs);
    }
  }),
);
