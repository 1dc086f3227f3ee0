// Equipment detail benchmark: how long the selected record's detail pane takes to
// draw with its reservations and logbooks, for Truck 10 as seeded (the yardstick:
// 4 reservations, 24 maintenance records, 7 planned items), with 500 more
// reservations, and with 500 more maintenance records and 100 more planned items,
// each added through the stand-in's growth routes, side by side in one run, in
// Debian's Chromium.
//   reservations: reservations in the answer / cards drawn (a long list draws those in view);
//   draw:   from the end of the later of the detail and reservation answers to the frame that shows the whole pane;
//   select: from the press on the record in the list to that frame (both requests included);
//   delete: from confirming the deletion of the first reservation to the frame without it (before the read again).
//
//   node bench/equipment/detail.mjs [--runs 5]
//
// A measurement, not a test.
import { benchOption, control, runBench, withPageBench } from "../support/pageBench.mjs";
import { listAnswerLog, medianOfRuns, probeInChromium, PROBE_HELPERS } from "../support/shellAndChromium.mjs";

const RUNS = Number(benchOption("runs", "5"));
const TARGET_MS = 300;
const RECORD = { id: 3, name: "Truck 10" };
const answers = listAnswerLog(
  new RegExp(`^/api/v1/(equipment/${RECORD.id}$|calendar/equipment-reservations\\?.*equipment_id=${RECORD.id}$)`),
);
const SCENARIOS = [
  { name: "seeded", grow: [] },
  { name: "+500 reservations", grow: [[`/equipment/${RECORD.id}/reservations/grow`, { count: 500 }]] },
  { name: "+500 log, +100 planned", grow: [[`/equipment/${RECORD.id}/logbooks/grow`, { entries: 500, upcoming: 100 }]] },
];

const PROBE =
  PROBE_HELPERS +
  String.raw`
const NAME = ${JSON.stringify(RECORD.name)};
// Quiet: no change of the document for QUIET_MS, whether or not anything changed before.
const quiet = () => waitFor(() => performance.now() - changedAt >= QUIET_MS);
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
const panel = () => document.querySelector('[aria-labelledby="equipment-reservations-heading"]');
const cards = () => panel()?.querySelectorAll("li").length ?? 0;
const badge = () => Number(panel()?.querySelector('[data-testid="reservation-count"]')?.textContent ?? "-1");
const headingShown = () => [...document.querySelectorAll("h2")].some((element) => element.textContent === NAME);
document.querySelector('a[href="/app/equipment"]').click();
const scroller = () => document.querySelector('[aria-labelledby="equipment-list-heading"] .overflow-y-auto');
const entry = () => [...document.querySelectorAll('[aria-labelledby="equipment-list-heading"] li button')].find((button) => button.textContent.startsWith(NAME));
await waitFor(() => scroller() && document.querySelectorAll('[aria-labelledby="equipment-list-heading"] li button').length > 0);
while (!entry()) {
  scroller().scrollBy(0, scroller().clientHeight / 2);
  await nextFrame();
}
await quiet();
const pressed = performance.now();
const pressedAt = Date.now();
entry().click();
// The badge and the cards come with the same answer; a long list draws only the cards in view.
const section = (key) => document.getElementById("equipment-section-" + key);
const headerCount = (key) => Number(section(key)?.querySelector("button span span")?.textContent ?? "-1");
const rows = (key) => section(key)?.querySelectorAll("li").length ?? 0;
// A logbook draws its rows with its count, all of them or (a long one) those near its view.
const paneDrawn = () =>
  headingShown() && badge() > 0 && cards() > 0 && headerCount("maintenance") > 0 && rows("maintenance") > 0 && rows("upcoming") > 0;
await waitFor(paneDrawn);
const drawnFrame = await nextFrame();
const drawnAt = Date.now() - (performance.now() - drawnFrame);
const shown = badge();
const drawn = cards();
await quiet();

const before = badge();
panel().querySelector("li button[aria-label^='Delete reservation']").click();
await waitFor(() => document.querySelector('[role="alertdialog"]'));
const confirmAt = performance.now();
[...document.querySelectorAll('[role="alertdialog"] button')].find((button) => button.textContent === "Delete Reservation").click();
await waitFor(() => badge() === before - 1);
const deleted = (await nextFrame()) - confirmAt;
return { drawnAt, pressedAt, select: drawnFrame - pressed, delete: deleted, shown, drawn, maintenance: rows("maintenance"), upcoming: rows("upcoming") };
`;

async function prepare(scenario) {
  await control(answers.origin, "POST", "/__control/reset");
  for (const [route, body] of scenario.grow) await control(answers.origin, "POST", `/api/v1/__test__${route}`, body);
  answers.answers.length = 0;
}

/** The figures with `draw`: from the later of the two answers that came before the drawn pane to its frame. */
function withDraw(result) {
  const before = answers.answers.filter((at) => at >= result.pressedAt && at <= result.drawnAt);
  // Under a heavy load the stand-in can note the end of its answer after the page drew it; no figure then.
  return { ...result, draw: before.length < 2 ? null : result.drawnAt - Math.max(...before) };
}

function printRow(scenario, figures) {
  const ms = (value) => (value === null || value === undefined ? "n/a" : `${value.toFixed(1)} ms`).padStart(10);
  const rows = `${figures.shown}/${figures.drawn}`.padStart(12);
  console.log(
    `${scenario.name.padEnd(22)} | ${rows} | ${String(figures.maintenance).padStart(11)} | ${String(figures.upcoming).padStart(7)} | ${ms(figures.draw)} | ${ms(figures.select)} | ${ms(figures.delete)}`,
  );
}

async function main() {
  await withPageBench(
    { name: "equipment-reservations", controls: true, onServer: answers.onServer },
    async ({ browser, origin }) => {
      answers.origin = origin;
      console.log(`\nDetail pane of ${RECORD.name}, Chromium, median of ${RUNS} runs; the seeded record is the yardstick`);
      console.log("record                 | reservations | maintenance | planned |       draw |     select |     delete");
      for (const scenario of SCENARIOS) {
        const figures = await medianOfRuns({
          runs: RUNS,
          prepare: () => prepare(scenario),
          measure: async () => withDraw(await probeInChromium(browser, origin, { link: "/app/equipment", probe: PROBE })),
          keys: ["draw", "select", "delete"],
        });
        printRow(scenario, figures);
      }
      console.log(`target for the grown records: draw ≤ ${TARGET_MS} ms`);
    },
  );
}

runBench(main);
