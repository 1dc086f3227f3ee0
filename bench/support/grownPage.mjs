// One page opened in Chromium against a grown stand-in, measured the same way for
// every page whose drawing should stay bounded as the data grows:
//   - first rows: ms from navigation start until `ready` holds in the page;
//   - bytes read: the decoded bodies of the API answers until the network has
//     been quiet for 2 s, and how many requests;
//   - DOM elements and the JS heap once the page has settled;
//   - scroll frames: 40 animation frames, each scrolling the window 600 px further
//     (down, then back up at the end), their median and slowest time and how many exceed 50 ms;
//   - the data-alone floor: in a blank page of the same origin, ms from navigation
//     start until the answers the page read (its GET requests) have been fetched and parsed.
import { median, signedInContext } from "./pageBench.mjs";

const SCROLL_FRAMES = 40;

/**
 * @param {import("playwright-core").BrowserContext} context signed in (see `signedInContext`)
 * @param {{ path: string, ready: string, token: string, failed?: string }} target
 *   `ready` is an expression evaluated in the page, true once the first rows are drawn;
 *   `failed`, one true once the page shows that it could not load (the run then ends there: `{ failedAt }`),
 *   also when rows are drawn beside the failure (cards of the projects shown without their items).
 */
export async function measureGrownPage(context, { path, ready, token, failed = "false" }) {
  const page = await context.newPage();
  let requests = 0;
  const reads = new Set();
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (!url.pathname.startsWith("/api/v1/")) return;
    requests += 1;
    if (request.method() === "GET") reads.add(url.pathname + url.search);
  });
  await page.goto(path);
  const outcome = await (
    await page.waitForFunction(`(${failed}) ? -performance.now() : (${ready}) ? performance.now() : 0`, null, {
      timeout: 600_000,
      polling: "raf",
    })
  ).jsonValue();
  if (outcome < 0) {
    await page.close();
    return { failedAt: -outcome };
  }
  const firstRows = outcome;
  for (let count = -1; count !== requests;) {
    count = requests;
    await page.waitForTimeout(2000);
  }
  const settled = await page.evaluate(() => ({
    elements: document.getElementsByTagName("*").length,
    heap: /** @type {any} */ (performance).memory?.usedJSHeapSize ?? 0,
    bytes: /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource"))
      .filter((entry) => new URL(entry.name).pathname.startsWith("/api/v1/"))
      .reduce((sum, entry) => sum + entry.decodedBodySize, 0),
  }));
  const frames = await page.evaluate(async (count) => {
    const times = [];
    let last = await new Promise((resolve) => requestAnimationFrame(resolve));
    for (let frame = 0; frame < count; frame += 1) {
      window.scrollBy(0, frame < count - 5 ? 600 : -3000);
      const now = await new Promise((resolve) => requestAnimationFrame(resolve));
      times.push(now - last);
      last = now;
    }
    return times;
  }, SCROLL_FRAMES);
  const drawnAfterScroll = await page.evaluate(() => document.getElementsByTagName("*").length);

  // The floor: the same answers fetched and parsed in a blank page of the origin.
  await page.goto("/icon.svg");
  const floor = await page.evaluate(
    async ({ value, paths }) => {
      await Promise.all(
        paths.map(async (entry) => (await fetch(entry, { headers: { Authorization: `Bearer ${value}` } })).json()),
      );
      return performance.now();
    },
    { value: token, paths: [...reads] },
  );
  await page.close();
  return {
    firstRows,
    floor,
    requests,
    ...settled,
    elementsAfterScroll: drawnAfterScroll,
    frameMedian: median(frames),
    frameMax: Math.max(...frames),
    slowFrames: frames.filter((time) => time > 50).length,
  };
}

/** `measureGrownPage` `runs` times, each in a fresh context signed in with `target.token`. */
export async function measureGrownRuns(browser, origin, runs, target) {
  const results = [];
  for (let run = 0; run < runs; run += 1) {
    const context = await signedInContext(browser, origin, target.token);
    results.push(await measureGrownPage(context, target));
    await context.close();
  }
  return results;
}

/** The figures of several runs as one line each: medians, the slowest frame's worst. */
export function describeRuns(label, allRuns) {
  const failures = allRuns.filter((entry) => entry.failedAt !== undefined);
  const failedLine = `${label}: the page showed its failure in ${failures.length} of ${allRuns.length} runs (after ${failures
    .map((entry) => `${entry.failedAt.toFixed(0)} ms`)
    .join(", ")})`;
  const runs = allRuns.filter((entry) => entry.failedAt === undefined);
  if (runs.length === 0) return failedLine;
  const at = (key) => median(runs.map((entry) => entry[key]));
  const mib = (bytes) => (bytes / 2 ** 20).toFixed(1);
  return [
    `${label}: first rows ${at("firstRows").toFixed(0)} ms, data-alone floor ${at("floor").toFixed(0)} ms = ${(at("firstRows") / at("floor")).toFixed(2)}×`,
    `  ${at("elements")} DOM elements (${at("elementsAfterScroll")} after scrolling), heap ${mib(at("heap"))} MiB, read ${mib(at("bytes"))} MiB in ${at("requests")} requests`,
    `  scroll frames: median ${at("frameMedian").toFixed(1)} ms, slowest ${Math.max(...runs.map((entry) => entry.frameMax)).toFixed(1)} ms, ${at("slowFrames")} of ${SCROLL_FRAMES} over 50 ms`,
    ...(failures.length > 0 ? [failedLine] : []),
  ].join("\n");
}
