// The templates and labor accuracy pages in Debian's Chromium with the built
// interface and the stand-in, each with the seeded demo data as the yardstick
// beside the load:
// - the labor accuracy page: the draw after the last of its three list answers
//   (target ≤ 300 ms) and a re-sort of the project table from the click on a
//   column to the drawn rows (target ≤ 50 ms), loaded with 500 projects and
//   20,000 items (a test control of the stand-in);
// - the templates page: the draw of the library and the current template after
//   the template list answer (target ≤ 300 ms), loaded with 300 templates of 40 tasks.
//
//   node bench/projects/templatesAndAccuracy.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import {
  ACTION_PROBE,
  ANSWER_PROBE,
  benchOption,
  CHANGE_PROBE,
  control,
  medianMaxCell,
  runBench,
  settledAt,
  signedInContext,
  signIn,
  withPageBench,
} from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "5"));
const ITEM_LOAD = { businesses: 5, projects: 500, items: 20_000 };
const TEMPLATE_LOAD = { business_id: 2, templates: 300, tasks: 40 };

const ACCURACY_LISTS = String.raw`/(field-notes(/projects)?|businesses)(\?|$)`;
const TEMPLATE_LIST = String.raw`/project-templates(\?|$)`;

async function openPage(browser, origin, path, listPattern) {
  const token = await signIn(origin);
  const context = await signedInContext(browser, origin, token, {
    probes: [
      [ANSWER_PROBE, listPattern],
      [ACTION_PROBE, ["click"]],
      [CHANGE_PROBE, true],
    ],
  });
  const page = await context.newPage();
  await page.goto(path);
  return { context, page };
}

async function measureAccuracy(browser, origin) {
  const draws = [];
  const sorts = [];
  for (let run = 0; run < RUNS; run += 1) {
    const { context, page } = await openPage(browser, origin, "/app/estimate-accuracy", ACCURACY_LISTS);
    await page.getByRole("region", { name: "Project Accuracy" }).locator("tbody tr").first().waitFor();
    draws.push((await settledAt(page)) - (await page.evaluate(() => window.__answeredAt)));
    await page.getByRole("region", { name: "Project Accuracy" }).getByRole("button", { name: "Project", exact: true }).click();
    sorts.push((await settledAt(page)) - (await page.evaluate(() => window.__actedAt)));
    await context.close();
  }
  return { draws, sorts };
}

async function measureTemplates(browser, origin) {
  const draws = [];
  for (let run = 0; run < RUNS; run += 1) {
    const { context, page } = await openPage(browser, origin, "/app/project-templates", TEMPLATE_LIST);
    await page.getByRole("form", { name: "Template editor" }).waitFor();
    draws.push((await settledAt(page)) - (await page.evaluate(() => window.__answeredAt)));
    await context.close();
  }
  return draws;
}

async function main() {
  await withPageBench({ name: "templates-accuracy", controls: true }, async ({ origin, browser }) => {
    await control(origin, "POST", "/__control/reset");
    const seededAccuracy = await measureAccuracy(browser, origin);
    const seededTemplates = await measureTemplates(browser, origin);
    await control(origin, "POST", "/api/v1/__test__/projects/load", ITEM_LOAD);
    await control(origin, "POST", "/api/v1/__test__/project-templates/load", TEMPLATE_LOAD);
    const loadedAccuracy = await measureAccuracy(browser, origin);
    const loadedTemplates = await measureTemplates(browser, origin);

    console.log(`\nMedian of ${RUNS} runs (max in brackets)`);
    console.log(
      "data                                   | accuracy draw after answers | accuracy re-sort   | templates draw after answer",
    );
    const row = (label, accuracy, templates) =>
      console.log(
        `${label.padEnd(38)} | ${medianMaxCell(accuracy.draws).padEnd(27)} | ${medianMaxCell(accuracy.sorts).padEnd(18)} | ${medianMaxCell(templates)}`,
      );
    row("seeded demo data", seededAccuracy, seededTemplates);
    row("+20,000 items; 300 templates × 40 tasks", loadedAccuracy, loadedTemplates);
    console.log("targets with the load: accuracy draw ≤ 300 ms, re-sort ≤ 50 ms, templates draw ≤ 300 ms");
  });
}

runBench(main);
