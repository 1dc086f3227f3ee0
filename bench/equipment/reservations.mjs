// Equipment reservations benchmark: how long the selected record's detail takes
// to show its reservations panel, with the seeded reservations of Truck 10 (four,
// the yardstick) and with 500 more added through the stand-in's growth route,
// side by side in one run, in Debian's Chromium.
//   loaded, drawn: reservations in the answer, cards drawn (a long list draws those in view);
//   draw:   from the end of the reservation answer to the frame that shows the cards;
//   select: from the press on the record in the list to that frame (detail and reservation requests included);
//   delete: from confirming the deletion of the first card to the frame without it (before the read again).
//
//   node bench/equipment/reservations.mjs [--grow 500] [--runs 5]
//
// A measurement, not a test.
import { benchOption, control, runBench, withPageBench } from "../support/pageBench.mjs";
import { listAnswerLog, medianOfRuns, probeInChromium, PROBE_HELPERS } from "../support/shellAndChromium.mjs";

const GROW = Number(benchOption("grow", "500"));
const RUNS = Number(benchOption("runs", "5"));
const TARGET_MS = 300;
const RECORD = { id: 3, name: "Truck 10" };
const answers = listAnswerLog(new RegExp(`^/api/v1/calendar/equipment-reservations\\?.*equipment_id=${RECORD.id}`));

const PROBE = PROBE_HELPERS + String.raw`
const NAME = ${JSON.stringify(RECORD.name)};
// Quiet: no change of the document for QUIET_MS, whether or not anything changed before.
const quiet = () => waitFor(() => performance.now() - changedAt >= QUIET_MS);
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
const panel = () => document.querySelector('[aria-labelledby="equipment-reservations-heading"]');
const cards = () => panel()?.querySelectorAll("li").length ?? 0;
const badge = () => Number(panel()?.querySelector('[data-testid="reservation-count"]')?.textContent ?? "-1");
const heading = () => document.querySelector("h2")?.textContent;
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
entry().click();
// The badge and the cards come with the same answer; a long list draws only the cards in view.
await waitFor(() => badge() > 0 && cards() > 0);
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
return { drawnAt, select: drawnFrame - pressed, delete: deleted, shown, drawn };
`;

async function prepare(grow) {
  await control(answers.origin, "POST", "/__control/reset");
  if (grow > 0) await control(answers.origin, "POST", `/api/v1/__test__/equipment/${RECORD.id}/reservations/grow`, { count: grow });
  answers.answers.length = 0;
}

function printRow(grow, figures) {
  const ms = (value) => (value === null || value === undefined ? "n/a" : `${value.toFixed(1)} ms`).padStart(10);
  console.log(`${`+${grow}`.padStart(6)} | ${String(figures.shown).padStart(6)} | ${String(figures.drawn).padStart(5)} | ${ms(figures.draw)} | ${ms(figures.select)} | ${ms(figures.delete)}`);
}

async function main() {
  await withPageBench({ name: "equipment-reservations", controls: true, onServer: answers.onServer }, async ({ browser, origin }) => {
    answers.origin = origin;
    console.log(`\nReservations of ${RECORD.name} on the equipment detail, Chromium, median of ${RUNS} runs; the seeded list is the yardstick`);
    console.log(" grown | loaded | drawn |       draw |     select |     delete");
    for (const grow of [0, GROW]) {
      const figures = await medianOfRuns({
        runs: RUNS,
        prepare: () => prepare(grow),
        measure: async () => answers.withDraw(await probeInChromium(browser, origin, { link: "/app/equipment", probe: PROBE })),
        keys: ["draw", "select", "delete"],
      });
      printRow(grow, figures);
    }
    console.log(`target with ${GROW} more: draw ≤ ${TARGET_MS} ms`);
  });
}

runBench(main);
