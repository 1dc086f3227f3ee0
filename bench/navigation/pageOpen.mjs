// Pages opened from inside the application for the first time, in Debian's
// Chromium against the seeded stand-in: the demo owner is on the settings page
// (the application started and settled) and follows a sidebar link, each page
// in a fresh tab, so that its code is not loaded yet.
//   - shown: ms from the click to the new page's own heading, with no loading
//     screen up;
//   - loading screen: in how many runs "Loading VELMORA…" was drawn between.
//
//   node bench/navigation/pageOpen.mjs [--runs 3] [--pages /app/contacts,/app/calendar]
//   node bench/navigation/pageOpen.mjs --port 8965 --builds before=DIR_A,after=DIR_B [--runs 3]
//
// A measurement, not a test.
import {
  CHANGE_PROBE,
  benchOption,
  clickInPage,
  median,
  runBench,
  settledPageWithLink,
  signIn,
  signedInContext,
  withBenchBuilds,
} from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "3"));
const PAGES = benchOption(
  "pages",
  "/app/contacts,/app/calendar,/app/projects,/app/equipment,/app/subcontractors,/app/employees,/app/time-clock,/app/finance",
).split(",");
const LOADING_TEXT = "Loading VELMORA…";

/** In the page: notes whether the loading screen is drawn at any moment after it is installed. */
function watchForLoadingScreen(text) {
  window.__loadingShown = false;
  new MutationObserver(() => {
    if (document.body.innerText.includes(text)) window.__loadingShown = true;
  }).observe(document.body, { childList: true, subtree: true, characterData: true });
}

async function openFromSettings(browser, origin, token, address) {
  const context = await signedInContext(browser, origin, token, { probes: [[CHANGE_PROBE, false]] });
  try {
    const link = `nav a[href="${address}"]`;
    const page = await settledPageWithLink(context, "/app/settings", link);
    const heading = await page.locator("main h1").first().innerText();
    await page.evaluate(watchForLoadingScreen, LOADING_TEXT);
    const clickAt = await clickInPage(page, link);
    const shownAt = await (
      await page.waitForFunction(
        ({ target, before, text }) => {
          const title = document.querySelector("main h1");
          const shown =
            location.pathname === target && title && title.textContent !== before && !document.body.innerText.includes(text);
          return shown ? performance.now() : 0;
        },
        { target: address, before: heading, text: LOADING_TEXT },
        { polling: "raf", timeout: 60_000 },
      )
    ).jsonValue();
    return { shown: shownAt - clickAt, loadingShown: await page.evaluate(() => window.__loadingShown) };
  } finally {
    await context.close();
  }
}

runBench(() =>
  withBenchBuilds({ name: "navigation-page-open", port: 8965 }, async ({ origin, browser, takeTurns }) => {
    const token = await signIn(origin);
    const results = await takeTurns(RUNS, async () => {
      const run = {};
      for (const address of PAGES) run[address] = await openFromSettings(browser, origin, token, address);
      return run;
    });
    for (const [name, runs] of results) {
      console.log(`\n${name || "this build"}: pages opened from /app/settings, Chromium, median of ${runs.length} runs`);
      for (const address of PAGES) {
        const shown = median(runs.map((run) => run[address].shown));
        const loading = runs.filter((run) => run[address].loadingShown).length;
        console.log(
          `  ${address.padEnd(22)} shown ${shown.toFixed(0).padStart(5)} ms; loading screen in ${loading} of ${runs.length}`,
        );
      }
    }
  }),
);
