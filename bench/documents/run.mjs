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
// Several builds side by side, alternating run by run (each built beforehand for
// the same address, e.g. VELMORA_API_BASE_URL=http://127.0.0.1:8870/api/v1 npx vite build --outDir DIR):
//
//   node bench/documents/run.mjs --port 8870 --builds before=DIR_A,after=DIR_B [--runs 5]
//
// A measurement, not a test.
import { execSync } from "node:child_process";
import { benchNumber, control, median, runBench, signIn, signedInContext, withBenchBuilds } from "../support/pageBench.mjs";

const DOCUMENTS = benchNumber("documents", 5000);
const RUNS = benchNumber("runs", 5);
const FIRST_PAGE_TARGET_MS = 300;
const NEXT_TARGET_MS = 100;

// In the page: click the folder, then "Next", each timed to the frame showing the expected first title.
const PROBE = async ({ folder, firstTitle, nextTitle, settle }) => {
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const firstTitleShown = () => document.querySelector(":not([hidden]) > ul[aria-label=Documents] li p")?.textContent;
  const until = async (condition) => {
    while (!condition()) await frame();
    await frame();
    return performance.now();
  };
  const buttons = () => [...document.querySelectorAll("button")];
  const folderButton = buttons().find(
    (button) => button.closest("nav[aria-label=Folders]") && button.textContent.trim() === folder,
  );
  let started = performance.now();
  folderButton.click();
  const firstPage = (await until(() => firstTitleShown() === firstTitle)) - started;
  const next = () =>
    /** @type {HTMLButtonElement | null} */ (document.querySelector("nav[aria-label='Document pages'] button:last-of-type"));
  await until(() => next() && !next().disabled);
  if (settle) await new Promise((resolve) => requestIdleCallback(resolve, { timeout: 5000 }));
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

/** Resets the stand-in, grows one folder to DOCUMENTS and names what each folder's pages begin with. */
async function prepareTargets(origin) {
  await control(origin, "POST", "/__control/reset");
  await control(origin, "POST", "/__control/grow", { count: DOCUMENTS, customer_id: 1 });
  const token = await signIn(origin);
  const folders = await (
    await fetch(`${origin}/api/v1/documents/folders`, { headers: { Authorization: `Bearer ${token}` } })
  ).json();
  const grown = folders.find((folder) => folder.document_count === DOCUMENTS);
  return [
    ["Safety (130, seed)", { folder: "Safety", firstTitle: "Site safety guide", nextTitle: "Toolbox talk 031" }],
    [`${grown.name} (${DOCUMENTS})`, { folder: grown.name, firstTitle: "Archived note 1", nextTitle: "Archived note 101" }],
  ];
}

/** One run: "Next" pressed the frame it is offered, then in a fresh tab once idle. */
async function measureRun(browser, origin, target) {
  const atOnce = await measure(browser, origin, target, false);
  const settled = await measure(browser, origin, target, true);
  return { ...atOnce, nextSettled: settled.nextPage };
}

function printHeader() {
  console.log(`\nCompany documents, Chromium, median (max) of ${RUNS} runs; the seeded folder is the yardstick`);
  console.log(`load: ${execSync("uptime").toString().trim()}`);
  console.log("folder                          | page 1 after choosing | page 2 after Next | Next once idle");
}

function printRow(label, runs) {
  const cell = (key) =>
    `${median(runs.map((entry) => entry[key])).toFixed(1)} ms (${Math.max(...runs.map((entry) => entry[key])).toFixed(1)})`;
  console.log(
    `${label.padEnd(31)} | ${cell("firstPage").padStart(21)} | ${cell("nextPage").padStart(17)} | ${cell("nextSettled").padStart(14)}`,
  );
}

function printFooter() {
  console.log(
    `targets with ${DOCUMENTS} documents: page 1 ≤ ${FIRST_PAGE_TARGET_MS} ms after the folder is chosen, "Next" ≤ ${NEXT_TARGET_MS} ms`,
  );
  console.log(`load after: ${execSync("uptime").toString().trim()}`);
}

runBench(() =>
  withBenchBuilds({ name: "documents", port: 8870, controls: true }, async ({ origin, browser, takeTurns }) => {
    const targets = await prepareTargets(origin);
    printHeader();
    for (const [label, target] of targets) {
      for (const [name, runs] of await takeTurns(RUNS, () => measureRun(browser, origin, target)))
        printRow(name ? `${name}: ${label}` : label, runs);
    }
    printFooter();
  }),
);
