// What the calendar drag benchmarks share in Chromium and in the desktop shell:
// the in-page probe timing each pointer move, the days a drag crosses, and the
// table of figures.

/** The budget of one pointer move's re-render (one frame at 60 Hz), at the 95th percentile. */
export const TARGET_MS = 16;
/** Events added to the demo customer's calendar for the loaded measurement. */
export const LOAD = 2000;

/**
 * In the page: for each pointer move made with a button held, the time until the document changed
 * and its layout was done, in `window.__moveTimes`.
 */
export const MOVE_PROBE = () => {
  window.__moveTimes = [];
  let movedAt = null;
  window.addEventListener("pointermove", (event) => (movedAt = event.buttons === 0 ? movedAt : performance.now()), {
    capture: true,
  });
  new MutationObserver(() => {
    if (movedAt === null) return;
    void document.body.offsetHeight;
    window.__moveTimes.push(performance.now() - movedAt);
    movedAt = null;
  }).observe(document, { childList: true, subtree: true, attributes: true, characterData: true });
};

/**
 * In the page: the points a drag crosses, one per day of the month grid inside the window (days
 * outside it have no element under the pointer), there, back and there again.
 */
export const DAY_POINTS = () => {
  const shown = [...document.querySelectorAll("[data-calendar-date]")]
    .map((node) => {
      const box = node.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: Math.min(box.top + box.height * 0.85, box.top + 120) };
    })
    .filter((point) => point.y > 10 && point.y < window.innerHeight - 10 && point.x > 0 && point.x < window.innerWidth);
  return [...shown, ...[...shown].reverse(), ...shown];
};

const percentile = (values, share) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];

/** Prints one row per measurement ({ label, events, times }) under `title`. */
export function printMoveTable(title, rows) {
  console.log(`\n${title}`);
  console.log("data              | chips drawn | moves | median   | 95th percentile | max");
  for (const row of rows) {
    const cell = (value) => (Number.isFinite(value) ? `${value.toFixed(1).padStart(6)} ms` : "     – ms");
    console.log(
      `${row.label.padEnd(17)} | ${String(row.events).padStart(11)} | ${String(row.times.length).padStart(5)} | ${cell(percentile(row.times, 0.5))} | ${cell(percentile(row.times, 0.95)).padStart(15)} | ${cell(Math.max(...row.times))}`,
    );
  }
  console.log(`target with the load: 95th percentile ≤ ${TARGET_MS} ms per move`);
}
