// Chat benchmark: in the seeded General channel of 10,000 messages, how long
// the first page and each older page take to draw after the service's answer,
// next to a business whose General holds one message (the yardstick); and what
// a poll without news costs: changes to the page and its longest task.
// Measured in Debian's Chromium against the stand-in. A measurement, not a test.
//
//   node bench/chat/run.mjs [--runs 3] [--older 3]
import { benchOption, median, runBench, signIn, signedInContext, withPageBench } from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "3"));
const OLDER = Number(benchOption("older", "3"));
const TARGET_MS = 300;
const LONG_TASK_MS = 50;
const QUIET_POLLS_MS = 11_000; // two polls of 5 s

// In the page: when each messages answer ended, and the frame after each change of the conversation log.
const PROBE = () => {
  window.__answers = [];
  window.__longTasks = [];
  window.__logChanges = 0;
  new PerformanceObserver((list) => {
    for (const entry of /** @type {PerformanceResourceTiming[]} */ (list.getEntries()))
      if (/\/chat\/messages\?/.test(entry.name)) window.__answers.push({ url: entry.name, end: entry.responseEnd });
  }).observe({ type: "resource", buffered: true });
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.__longTasks.push(entry.duration);
  }).observe({ type: "longtask", buffered: true });
  new MutationObserver((records) => {
    if (
      !records.some((record) =>
        (record.target instanceof Element ? record.target : record.target.parentElement)?.closest('[role="log"]'),
      )
    )
      return;
    window.__logChanges += 1;
    requestAnimationFrame(() => (window.__logDrawnAt = performance.now()));
  }).observe(document, { childList: true, subtree: true, characterData: true });
};

/** Milliseconds from the end of the answer whose address matches `pattern` to the frame showing `text`. */
async function drawAfterAnswer(page, pattern, text) {
  await page.getByRole("log").getByText(text).waitFor({ timeout: 30_000 });
  // The frame after the log last changed (the page's own moment, not when this script noticed).
  await page.waitForTimeout(100);
  const { drawnAt, answers } = await page.evaluate(() => ({ drawnAt: window.__logDrawnAt, answers: window.__answers }));
  const answer = answers.filter((entry) => pattern.test(entry.url)).at(-1);
  return drawnAt - answer.end;
}

async function measure(browser, origin, { businessId, lastText }) {
  const token = await signIn(origin);
  const context = await signedInContext(browser, origin, token, { probes: [PROBE] });
  const page = await context.newPage();
  try {
    await page.goto(`/app/chat?businessId=${businessId}`);
    const first = await drawAfterAnswer(page, new RegExp(`business_id=${businessId}$`), lastText);
    const older = [];
    for (let index = 1; index <= OLDER && businessId === 2; index += 1) {
      await page.getByRole("button", { name: "Older Messages" }).click();
      older.push(await drawAfterAnswer(page, /before=\d+$/, `(#${10_000 - index * 100})`));
    }
    if (businessId === 2) {
      await page.getByRole("button", { name: "Latest Messages" }).click();
      await page.getByRole("log").getByText(lastText).waitFor();
    }
    await page.waitForTimeout(1000);
    await page.evaluate(() => {
      window.__logChanges = 0;
      window.__longTasks = [];
    });
    await page.waitForTimeout(QUIET_POLLS_MS);
    const quiet = await page.evaluate(() => ({ changes: window.__logChanges, longest: Math.max(0, ...window.__longTasks) }));
    return { first, older: older.length ? Math.max(...older) : null, ...quiet };
  } finally {
    await context.close();
  }
}

async function main() {
  await withPageBench({ name: "chat" }, async ({ origin, browser }) => {
    /** @type {[string, { businessId: number, lastText: string }][]} */
    const rows = [
      ["General, 1 message (yardstick)", { businessId: 3, lastText: "Canyon crew: plans are in the office." }],
      ["General, 10,000 messages", { businessId: 2, lastText: "(#10000)" }],
    ];
    console.log(`\nChat page in Chromium, median of ${RUNS} runs`);
    console.log(
      "conversation                      | first page draw | slowest of 3 older pages | log changes over 2 quiet polls | longest task then",
    );
    for (const [name, setup] of rows) {
      const runs = [];
      for (let run = 0; run < RUNS; run += 1) runs.push(await measure(browser, origin, setup));
      const cell = (key) => (runs[0][key] === null ? "n/a" : `${median(runs.map((entry) => entry[key])).toFixed(1)} ms`);
      console.log(
        `${name.padEnd(33)} | ${cell("first").padStart(15)} | ${cell("older").padStart(24)} | ${String(median(runs.map((entry) => entry.changes))).padStart(30)} | ${cell("longest").padStart(10)}`,
      );
    }
    console.log(
      `target: each page drawn within ${TARGET_MS} ms of its answer; a poll without news changes nothing, no task over ${LONG_TASK_MS} ms`,
    );
  });
}

runBench(main);
