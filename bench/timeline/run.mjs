// Completed-history and intelligence benchmark in Debian's Chromium against a
// private stand-in on a free port:
//   - the history's first page after navigation, and each further page's
//     grouping and drawing after its answer once 2,000 events are loaded, with
//     5,000 matching events (the seeded history, about 500 events, is the yardstick);
//   - the intelligence summary's drawing after its answer, seven sections of
//     50 items each (answered in the browser from a generated summary) beside
//     the stand-in's own summary (the yardstick).
// The stand-in's answer times are reported apart.
//
//   node bench/timeline/run.mjs [--events 5000] [--runs 3]
//
// A measurement, not a test.
import { benchOption, control, runBench, signIn, signedInContext, withPageBench } from "../support/pageBench.mjs";
import { medianOfRuns } from "../support/shellAndChromium.mjs";
import { INTELLIGENCE_PROBE, TIMELINE_PROBE } from "./probes.mjs";
import { SECTION_KEYS } from "../../local-service/src/routes/intelligence/intelligenceSummary.mjs";

const EVENTS = Number(benchOption("events", "5000"));
const RUNS = Number(benchOption("runs", "3"));
const PRELOAD = 2000;
const FURTHER_PAGES = 5;
const TARGETS = { first: 300, further: 150, summary: 200 };
const TONES = ["good", "warning", "danger", undefined];

/** Seven sections of four metrics and `items` items each. */
function generatedSummary(items) {
  return Object.fromEntries(
    SECTION_KEYS.map((key, sectionIndex) => [
      key,
      {
        key,
        title: key.replaceAll("_", " "),
        summary: `${items} facts of section ${sectionIndex + 1}.`,
        metrics: Array.from({ length: 4 }, (_, index) => ({
          label: `Metric ${index + 1}`,
          value: String(index * 7),
          tone: TONES[index],
          url: "/app/projects",
        })),
        items: Array.from({ length: items }, (_, index) => ({
          id: `${key}-${index}`,
          title: `Fact ${index + 1} of ${key}`,
          subtitle: `Subtitle of fact ${index + 1}`,
          value: `${index * 3} h open`,
          business_name: "Summit Roofing Co.",
          date: new Date(Date.UTC(2026, 11, 1 + (index % 28), 12)).toISOString(),
          helper: "computed",
          tone: TONES[index % 4],
          url: "/app/projects",
        })),
      },
    ]),
  );
}

/**
 * A signed-in page on the application shell; with `summary`, the browser answers
 * the intelligence summary with it instead of the stand-in.
 *
 * @param {import("playwright-core").Browser} browser
 * @param {string} origin
 * @param {{ summary?: object }} [options]
 */
async function openShell(browser, origin, { summary } = {}) {
  const context = await signedInContext(browser, origin, await signIn(origin));
  if (summary) {
    const body = JSON.stringify(summary);
    await context.route(/\/api\/v1\/intelligence$/, (route) =>
      route.fulfill({ status: 200, contentType: "application/json", body }),
    );
  }
  const page = await context.newPage();
  await page.goto("/app");
  await page.getByRole("navigation", { name: "Main Menu" }).getByRole("link").first().waitFor();
  return { page, context };
}

async function measure(browser, origin, probe, options) {
  const { page, context } = await openShell(browser, origin, options);
  try {
    return await page.evaluate(`(async () => { ${probe} })()`);
  } finally {
    await context.close();
  }
}

async function prepareHistory(origin, grownTo) {
  await control(origin, "POST", "/__control/reset");
  if (!grownTo) return;
  const token = await signIn(origin);
  const response = await fetch(`${origin}/api/v1/timeline/page?limit=1&offset=0`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  const { total } = await response.json();
  if (total < grownTo) await control(origin, "POST", "/api/v1/__test__/timeline/grow", { count: grownTo - total });
}

const ms = (value) => (value === null || value === undefined ? "n/a" : `${value.toFixed(1)} ms`).padStart(11);

async function main() {
  await withPageBench({ name: "timeline", controls: true }, async ({ origin, browser }) => {
    console.log(`\nCompleted history, Chromium, median of ${RUNS} runs; the seeded history is the yardstick`);
    console.log(
      "history      | first page | requested after | its answer | drawn after it | loaded before | further page (max)     | their answers",
    );
    for (const { label, grownTo, preload } of [
      { label: "seeded", grownTo: 0, preload: 0 },
      { label: `${EVENTS} events`, grownTo: EVENTS, preload: PRELOAD },
    ]) {
      const figures = await medianOfRuns({
        runs: RUNS,
        prepare: () => prepareHistory(origin, grownTo),
        measure: () => measure(browser, origin, TIMELINE_PROBE(preload, FURTHER_PAGES)),
        keys: ["first", "firstService", "requestedAfter", "answerToFrame", "further", "furtherMax", "furtherService"],
      });
      console.log(
        `${label.padEnd(12)} | ${ms(figures.first)} | ${ms(figures.requestedAfter).padStart(15)} | ${ms(figures.firstService)} | ${ms(figures.answerToFrame).padStart(14)} | ${String(figures.loadedBefore).padStart(13)} | ${ms(figures.further)} (${ms(figures.furtherMax).trim()}) | ${ms(figures.furtherService)}`,
      );
    }
    console.log(
      `targets with ${EVENTS} events: first page ≤ ${TARGETS.first} ms after navigation; with ${PRELOAD} loaded, each further page ≤ ${TARGETS.further} ms after its answer`,
    );

    console.log(`\nIntelligence summary, Chromium, median of ${RUNS} runs; the stand-in's own summary is the yardstick`);
    console.log("summary             | item cards | drawn after answer | the answer");
    for (const { label, summary } of [
      { label: "stand-in", summary: undefined },
      { label: "7 × 50 items", summary: generatedSummary(50) },
    ]) {
      const figures = await medianOfRuns({
        runs: RUNS,
        prepare: () => control(origin, "POST", "/__control/reset"),
        measure: () => measure(browser, origin, INTELLIGENCE_PROBE, { summary }),
        keys: ["draw", "service"],
      });
      console.log(
        `${label.padEnd(19)} | ${String(figures.items).padStart(10)} | ${ms(figures.draw).padStart(18)} | ${ms(figures.service)}${summary ? " (answered in the browser)" : ""}`,
      );
    }
    console.log(`target: a summary of 7 × 50 items drawn ≤ ${TARGETS.summary} ms after its answer`);
  });
}

runBench(main);
