// Lead calendar benchmark, in Debian's Chromium against the loopback stand-in:
//   1. with 1,000 leads, the activity reads the page sends on open (none: they
//      wait for a run) and the time from the lead list's answer until the sync
//      button shows its pending count, usable;
//   2. a first run of Sync Lead Calendar writing about 500 items into the demo
//      owner's Google calendar: the time from the press to the stored link map,
//      per item written, beside the target of 20 ms per item; and the time until
//      the page's notice, which includes the page's refresh afterwards.
//
//   node bench/leads/calendarSync.mjs [--runs 3]
//
// A measurement, not a test. calendarSyncDesktop.mjs measures the same in the desktop shell.
import { benchOption, median, runBench, signedInContext, withPageBench } from "../support/pageBench.mjs";
import { BARE_EVENT, LEADS, prepare, RUN_LEADS, TARGET_MS_PER_ITEM } from "./calendarSyncSetup.mjs";

const RUNS = Number(benchOption("runs", "3"));

/** Opens the leads page; answers its activity reads, the time from the list answer to a usable count, and the page. */
async function openLeads(browser, origin, token) {
  // Room for every request's timing: the default buffer keeps only 250.
  const context = await signedInContext(browser, origin, token, {
    probes: [() => performance.setResourceTimingBufferSize(20_000)],
  });
  const page = await context.newPage();
  await page.goto("/app/leads");
  const button = page.getByRole("button", { name: /^Sync Lead Calendar \(\d+\)$/ });
  await button.waitFor({ timeout: 120_000 });
  await page.waitForFunction(
    () =>
      [...document.querySelectorAll("button")].some(
        (button) => button.textContent.startsWith("Sync Lead Calendar (") && !button.disabled,
      ),
    null,
    { timeout: 120_000 },
  );
  const timing = await page.evaluate(() => {
    const entries = /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource"));
    const list = entries.filter((entry) => /\/api\/v1\/leads$/.test(new URL(entry.name).pathname)).at(-1);
    const reads = entries.filter((entry) => /\/api\/v1\/leads\/\d+\/activities$/.test(new URL(entry.name).pathname));
    return { reads: reads.length, settle: performance.now() - list.responseEnd };
  });
  const pending = Number((await button.textContent()).match(/\((\d+)\)/)[1]);
  return { context, page, button, pending, ...timing };
}

/**
 * The floor beside the run: the same number of bare event creations sent one
 * after the other from the page, with nothing else around them (ms per request).
 */
async function bareWrites(page, token, count) {
  return page.evaluate(
    async ({ token, count, event }) => {
      const body = JSON.stringify(event);
      const start = performance.now();
      for (let index = 0; index < count; index += 1) {
        await fetch("/api/v1/calendar/synchronization/google/events", {
          method: "POST",
          headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
          body,
        });
      }
      return (performance.now() - start) / count;
    },
    { token, count, event: BARE_EVENT },
  );
}

async function measureRun(browser, origin, totalLeads) {
  const token = await prepare(origin, totalLeads);
  const opened = await openLeads(browser, origin, token);
  const stored = opened.page.waitForResponse(
    (response) => response.request().method() === "PATCH" && /\/businesses\/2$/.test(response.url()),
    {
      timeout: 300_000,
    },
  );
  const start = Date.now();
  await opened.button.click();
  await stored;
  const toStored = Date.now() - start;
  await opened.page
    .getByRole("status")
    .filter({ hasText: /synced/ })
    .waitFor({ timeout: 300_000 });
  const toNotice = Date.now() - start;
  const notice = await opened.page.getByRole("status").textContent();
  const runReads = await opened.page.evaluate(
    () =>
      performance
        .getEntriesByType("resource")
        .filter((entry) => /\/api\/v1\/leads\/\d+\/activities$/.test(new URL(entry.name).pathname)).length,
  );
  const floor = await bareWrites(opened.page, token, opened.pending);
  await opened.context.close();
  return { ...opened, toStored, toNotice, notice, floor, runReads };
}

async function main() {
  await withPageBench({ name: "lead-calendar", controls: true }, async ({ origin, browser }) => {
    console.log(`\nLead calendar synchronization in Chromium, median of ${RUNS} runs`);
    const reads = [];
    for (let run = 0; run < RUNS; run += 1) {
      const token = await prepare(origin, LEADS);
      const opened = await openLeads(browser, origin, token);
      reads.push(opened);
      await opened.context.close();
    }
    const settle = median(reads.map((entry) => entry.settle));
    console.log(
      `${LEADS} leads: ${reads[0].reads} activity reads on open; the count is usable ${settle.toFixed(0)} ms after the lead list's answer (pending ${reads[0].pending}, appointments unknown until a run)`,
    );

    // Enough leads that the primary business wants about 500 items.
    const runs = [];
    for (let run = 0; run < RUNS; run += 1) runs.push(await measureRun(browser, origin, RUN_LEADS));
    // The count before a run knows the follow-ups only; the run also writes the appointments it reads.
    const items = Number(/^(\d+) lead calendar change/.exec(runs[0].notice)?.[1] ?? runs[0].pending);
    const stored = median(runs.map((entry) => entry.toStored));
    const notice = median(runs.map((entry) => entry.toNotice));
    console.log(
      `first run writing ${items} items: map stored after ${stored} ms = ${(stored / items).toFixed(1)} ms per item (target ≤ ${TARGET_MS_PER_ITEM} ms)`,
    );
    console.log(
      `yardstick: ${items} bare event creations from the same page take ${median(runs.map((entry) => entry.floor)).toFixed(1)} ms each`,
    );
    console.log(
      `notice after ${notice} ms (the run read ${runs[0].runReads} leads' activities, six at a time): "${runs[0].notice}"`,
    );
  });
}

runBench(main);
