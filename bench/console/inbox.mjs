// Operator console benchmark, announcements and improvements, in Debian's
// Chromium with the built interface; the service's answers come from the
// page's network layer, so only the interface is measured.
//
// 1. Improvements inbox: one keystroke in the search, from the key press to the
//    frame after the last change, with 5,000 improvements beside a yardstick of 50.
// 2. Announcement history: a page of 100 announcements read again by its own
//    15 s poll, answered in turn with nothing changed (the yardstick), the
//    counts of 5 announcements changed, and of all 100 changed. Reported: the
//    cards whose drawing changed and the time from the answer to the last frame.
//
//   node bench/console/inbox.mjs [--sizes 50,5000] [--runs 3]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import {
  benchOption,
  CHANGE_PROBE,
  median,
  medianMaxCell,
  runBench,
  settledAt,
  signedInContext,
  withPageBench,
} from "../support/pageBench.mjs";
import { OPERATOR } from "./customers.mjs";
import { syntheticAnnouncements, syntheticImprovements } from "./records.mjs";

const SIZES = benchOption("sizes", "50,5000").split(",").map(Number);
const RUNS = Number(benchOption("runs", "3"));
const QUERY = "roof 12";
const KEYSTROKE_TARGET_MS = 50;
const QUIET_MS = 250;
const POLL_CASES = [
  { name: "nothing changed (yardstick)", changed: 0 },
  { name: "5 cards' counts changed", changed: 5 },
  { name: "all 100 cards' counts changed", changed: 100 },
];

// In the page: the key press instant, each history answer's arrival, and the cards whose drawing changed since.
const PAGE_PROBES = () => {
  const originalFetch = window.fetch.bind(window);
  window.__keyAt = null;
  window.__historyAt = null;
  window.__changedCards = new Set();
  window.fetch = async (input, init) => {
    const response = await originalFetch(input, init);
    if (String(input).includes("/console/announcements?offset=0")) {
      await response.clone().arrayBuffer();
      window.__historyAt = performance.now();
      window.__changedCards = new Set();
    }
    return response;
  };
  document.addEventListener("keydown", () => (window.__keyAt = performance.now()), { capture: true });
  new MutationObserver((records) => {
    for (const record of records) {
      const element = record.target instanceof Element ? record.target : record.target.parentElement;
      const card = element?.closest("article");
      if (card) window.__changedCards.add(card);
    }
  }).observe(document, { childList: true, subtree: true, characterData: true, attributes: true });
};

async function operatorContext(browser, origin, answers) {
  const context = await signedInContext(browser, origin, "bench-token", { probes: [PAGE_PROBES, [CHANGE_PROBE, false]] });
  await context.route("**/api/v1/**", (route) => {
    const { pathname, search } = new URL(route.request().url());
    if (pathname.endsWith("/auth/me")) return route.fulfill({ json: OPERATOR });
    const answer = answers(pathname, search);
    if (answer !== undefined) return route.fulfill({ body: answer, contentType: "application/json" });
    return route.fulfill({ status: 404, json: { detail: "Not found" } });
  });
  return context;
}

async function measureKeystrokes(browser, origin, size) {
  const body = JSON.stringify(syntheticImprovements(size));
  const keystrokes = [];
  for (let run = 0; run < RUNS; run += 1) {
    const context = await operatorContext(browser, origin, (pathname) =>
      pathname.endsWith("/console/improvements") ? body : undefined,
    );
    const page = await context.newPage();
    await page.goto("/console/improvements");
    await page.getByRole("article").first().waitFor();
    await settledAt(page, QUIET_MS);
    await page.getByRole("searchbox", { name: "Search improvements" }).click();
    for (const character of QUERY) {
      await page.keyboard.type(character);
      const filteredAt = await settledAt(page, QUIET_MS);
      keystrokes.push(filteredAt - (await page.evaluate(() => window.__keyAt)));
    }
    await context.close();
  }
  return { size, keystrokes };
}

async function measureHistoryPolls(browser, origin) {
  const results = new Map(POLL_CASES.map(({ name }) => [name, { times: [], cards: [] }]));
  const schedule = Array.from({ length: RUNS }, () => POLL_CASES).flat();
  // The answers in turn: the first page, then each case applied to the answer before it.
  let state = syntheticAnnouncements(100);
  const answers = [JSON.stringify(state)];
  for (const { changed } of schedule) {
    state = state.map((entry, index) =>
      index < changed ? { ...entry, delivered: entry.delivered + 1, read: entry.read + 1 } : entry,
    );
    answers.push(JSON.stringify(state));
  }
  let poll = 0;
  const context = await operatorContext(browser, origin, (pathname, search) => {
    if (pathname.endsWith("/console/customers")) return "[]";
    if (pathname.endsWith("/console/announcements") && search === "?offset=0") return answers[Math.min(poll, answers.length - 1)];
    return undefined;
  });
  const page = await context.newPage();
  await page.goto("/console/announcements");
  await page.getByText("Announcement 1000", { exact: true }).waitFor();
  await settledAt(page, QUIET_MS);
  poll = 1;
  for (let index = 0; index < schedule.length; index += 1) {
    await page.waitForResponse((response) => response.url().includes("/console/announcements?offset=0"), { timeout: 30_000 });
    const settled = await settledAt(page, QUIET_MS);
    const { answeredAt, cards } = await page.evaluate(() => ({
      answeredAt: window.__historyAt,
      cards: window.__changedCards.size,
    }));
    const entry = results.get(schedule[index].name);
    entry.times.push(Math.max(0, settled - answeredAt));
    entry.cards.push(cards);
    poll += 1;
  }
  await context.close();
  return results;
}

async function main() {
  await withPageBench({ name: "console-inbox" }, async ({ origin, browser }) => {
    const keystrokeRows = [];
    for (const size of SIZES) keystrokeRows.push(await measureKeystrokes(browser, origin, size));
    const polls = await measureHistoryPolls(browser, origin);

    console.log(
      `\nImprovements inbox, per keystroke typing "${QUERY}", median of ${RUNS} runs × ${QUERY.length} keys (max in brackets)`,
    );
    console.log("improvements | per keystroke");
    for (const row of keystrokeRows) console.log(`${String(row.size).padStart(12)} | ${medianMaxCell(row.keystrokes)}`);
    console.log(`target at 5000: ≤ ${KEYSTROKE_TARGET_MS} ms per keystroke`);

    console.log(`\nAnnouncement history of 100, read again by its 15 s poll, ${RUNS} polls per case (median, max in brackets)`);
    console.log("case                           | cards redrawn | answer to last frame");
    for (const [name, { times, cards }] of polls) {
      console.log(`${name.padEnd(30)} | ${String(median(cards)).padStart(13)} | ${medianMaxCell(times)}`);
    }
  });
}

runBench(main);
