// Company documents benchmark: how long page 1 of a folder takes to show after
// the folder is chosen, and page 2 after "Next" (its answer fetched ahead), in
// a folder of 5,000 documents, beside the seeded folder of 130 (the yardstick).
// Measured in Debian's Chromium against a private stand-in on a free port; each
// time runs from the click to the frame that shows the page's first title.
// "Next" is timed twice: pressed the frame it is offered (its list still being
// built), and pressed once the browser has gone idle, as after a user has
// glanced at the page.
//
//   node bench/documents/run.mjs [--documents 5000] [--runs 5]
//
// A measurement, not a test.
import { execSync } from "node:child_process";
import { benchOption, control, median, runBench, signIn, signedInContext, withPageBench } from "../support/pageBench.mjs";

const DOCUMENTS = Number(benchOption("documents", "5000"));
const RUNS = Number(benchOption("runs", "5"));
const FIRST_PAGE_TARGET_MS = 300;
const NEXT_TARGET_MS = 100;

// In the page: click the folder, then "Next", each timed to the frame showing the expected first title.
const PROBE = async ({ folder, firstTitle, nextTitle, settle }) => {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  const firstTitleShown = () => document.querySelector("ul[aria-label=Documents] li p")?.textContent;
  const until = async (condition) => {
    while (!condition()) await frame();
    await frame();
    return performance.now();
  };
  const buttons = () => [...document.querySelectorAll("button")];
  const folderButton = buttons().find((button) => button.closest("nav[aria-label=Folders]") && button.textContent.trim() === folder);
  let started = performance.now();
  folderButton.click();
  const firstPage = (await until(() => firstTitleShown() === firstTitle)) - started;
  const next = () => document.querySelector("nav[aria-label='Document pages'] button:last-of-type");
  await until(() => next() && !next().disabled);
  if (settle) await new Promise((resolve) => requestIdleCallback(() => resolve(), { timeout: 5000 }));
  started = performance.now();
  next().click();
  const nextPage = (await until(() => firstTitleShown() === nextTitle)) - started;
  return { firstPage, nextPage };
};

async function measure(browser, origin, target, settle) {
  const context = await signedInContext(browser, origin, await signIn(origin));
  try {
    const page = await context.newPage();
    await page.goto("/app/documents");
    await page.getByRole("button", { name: target.folder, exact: true }).waitFor();
    await page.locator("ul[aria-label=Documents] li").first().waitFor();
    return await page.evaluate(PROBE, { ...target, settle });
  } finally {
    await context.close();
  }
}

async function main() {
  await withPageBench({ name: "documents", controls: true }, async ({ origin, browser }) => {
    await control(origin, "POST", "/__control/reset");
    await control(origin, "POST", "/__control/grow", { count: DOCUMENTS, customer_id: 1 });
    const token = await signIn(origin);
    const folders = await (await fetch(`${origin}/api/v1/documents/folders`, { headers: { Authorization: `Bearer ${token}` } })).json();
    const grown = folders.find((folder) => folder.document_count === DOCUMENTS);
    const targets = [
      ["Safety (130, seed)", { folder: "Safety", firstTitle: "Site safety guide", nextTitle: "Toolbox talk 031" }],
      [`${grown.name} (${DOCUMENTS})`, { folder: grown.name, firstTitle: "Archived note 1", nextTitle: "Archived note 101" }],
    ];
    console.log(`\nCompany documents, Chromium, median (max) of ${RUNS} runs; the seeded folder is the yardstick`);
    console.log(`load: ${execSync("uptime").toString().trim()}`);
    console.log("folder                | page 1 after choosing | page 2 after Next | Next once idle");
    for (const [label, target] of targets) {
      const runs = [];
      for (let run = 0; run < RUNS; run += 1) {
        const atOnce = await measure(browser, origin, target, false);
        const settled = await measure(browser, origin, target, true);
        runs.push({ ...atOnce, nextSettled: settled.nextPage });
      }
      const cell = (key) => `${median(runs.map((entry) => entry[key])).toFixed(1)} ms (${Math.max(...runs.map((entry) => entry[key])).toFixed(1)})`;
      console.log(`${label.padEnd(21)} | ${cell("firstPage").padStart(21)} | ${cell("nextPage").padStart(17)} | ${cell("nextSettled").padStart(14)}`);
    }
    console.log(`targets with ${DOCUMENTS} documents: page 1 ≤ ${FIRST_PAGE_TARGET_MS} ms after the folder is chosen, "Next" ≤ ${NEXT_TARGET_MS} ms`);
  });
}

runBench(main);
