// What a page costs as its data grows, measured in an open Playwright page: its
// weight (DOM elements, JS heap), the frames of a scroll through it, and the
// data-alone floor (the page's own reads replayed in a blank page of the origin).
import { median } from "./pageBench.mjs";

/** The API reads (GET) the page sends, in order, for replaying them in the floor. */
export function recordReads(page, pattern) {
  const reads = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (request.method() === "GET" && pattern.test(url.pathname + url.search)) reads.push(url.pathname + url.search);
  });
  return reads;
}

/** DOM elements and used JS heap (MiB) of the page now. */
export function pageWeight(page) {
  return page.evaluate(() => {
    // Chromium's own figure, absent elsewhere.
    const used = /** @type {any} */ (performance).memory?.usedJSHeapSize ?? 0;
    return { elements: document.getElementsByTagName("*").length, heap: used / 2 ** 20 };
  });
}

/**
 * In the page: scrolls the window (or the element `selector` finds) down by
 * `stepPx` once a frame for `steps` frames; the frame times (ms) and the most
 * DOM elements met. The shell's probes carry its source (`${scrollInPage}`).
 */
export async function scrollInPage({ selector, steps, stepPx }) {
  const target = selector ? document.querySelector(selector) : window;
  if (!target) throw new Error(`Nothing to scroll: ${selector}`);
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
  const frames = [];
  let elements = 0;
  let last = await frame();
  for (let step = 0; step < steps; step += 1) {
    target.scrollBy(0, stepPx);
    const now = await frame();
    frames.push(now - last);
    last = now;
    if (step % 10 === 9) elements = Math.max(elements, document.getElementsByTagName("*").length);
  }
  return { frames, elements };
}

/** `scrollInPage` in `page`: the frame times (ms) and the most DOM elements met. */
export function scrollFrames(page, { selector = null, steps = 60, stepPx = 400 } = {}) {
  return page.evaluate(scrollInPage, { selector, steps, stepPx });
}

/** Median, largest and the count over 50 ms of a scroll's frame times. */
export function frameSummary(frames) {
  const sorted = [...frames].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], max: sorted.at(-1), slow: frames.filter((ms) => ms > 50).length };
}

/**
 * The data-alone floor: in a blank page of the origin, ms from navigation start
 * until the same reads have been fetched and parsed side by side.
 */
export async function dataFloor(page, token, reads) {
  await page.goto("/icon.svg");
  return page.evaluate(
    async ({ token, reads }) => {
      await Promise.all(reads.map(async (read) => (await fetch(read, { headers: { Authorization: `Bearer ${token}` } })).json()));
      return performance.now();
    },
    { token, reads },
  );
}

/** The head of the table `printGrowthRow` fills. */
export const GROWTH_HEADER =
  "size, build          | first draw | data floor | ratio | elements | scrolled | heap MiB | frame median / max | > 50 ms";

/**
 * One line of the growth table: medians of the runs' first draw (`drawn`), floor,
 * elements settled and while scrolling (`scrolled`), heap, and scroll frames.
 */
export function printGrowthRow(label, runs) {
  const at = (key) => median(runs.map((entry) => entry[key]));
  console.log(
    `${label.padEnd(20)} | ${at("drawn").toFixed(0).padStart(7)} ms | ${at("floor").toFixed(0).padStart(7)} ms | ${(at("drawn") / at("floor")).toFixed(2).padStart(4)}× | ${String(at("elements")).padStart(8)} | ${String(at("scrolled")).padStart(8)} | ${at("heap").toFixed(1).padStart(8)} | ${at("median").toFixed(1).padStart(6)} / ${at("max").toFixed(1).padStart(6)} ms | ${String(at("slow")).padStart(7)}`,
  );
}
