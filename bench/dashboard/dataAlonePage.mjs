// The dashboard benchmark's floor: a page without the application that, as
// soon as the browser runs its first script, asks the stand-in for the same
// reads the Overview asked for in the same round and parses every answer.
// Nothing is drawn. Its time is what receiving and parsing the data alone
// costs the browser; the Overview's time beside it shows what the application
// adds (its start, the session reads, drawing the widgets).
import { mkdtemp, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";

export const DATA_ALONE_FILE = "data-alone.html";
// Ten times the load takes longer than half a minute on a busy machine.
export const FIGURES_TIMEOUT_MS = 180_000;

// Reads the stored token the way the application does, asks for every read at
// once and records when the last answer is parsed.
const PAGE = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Data alone</title>
<script>
(async () => {
  const token = sessionStorage.getItem("project-velmora-token");
  const reads = JSON.parse(new URLSearchParams(location.search).get("reads") || "[]");
  await Promise.all(reads.map(async (read) => {
    const answer = await fetch(read, { headers: { Authorization: "Bearer " + token } });
    if (!answer.ok) throw new Error(read + " answered " + answer.status);
    await answer.json();
  }));
  window.__dataAloneAt = performance.now();
})().catch((error) => { window.__dataAloneError = String(error); });
</script></head><body></body></html>
`;

/** Writes the page into `dir` (a folder the stand-in serves). */
export async function writeDataAlonePage(dir) {
  await writeFile(path.join(dir, DATA_ALONE_FILE), PAGE);
}

/** A scratch folder holding only the page, for benchmarks that switch the served folder. */
export async function dataAloneFolder() {
  const dir = await mkdtemp(path.join(os.tmpdir(), "velmora-bench-data-alone-"));
  await writeDataAlonePage(dir);
  return dir;
}

/**
 * Opens the page in a signed-in `context` for the reads (same-origin paths with
 * their queries, as the Overview asked for them) and answers the figures in the
 * shape of an Overview measurement (no widgets). Unless `firstVisit`, the page
 * has been loaded once before the measured load, as the Overview has.
 */
export async function measureDataAlone(context, reads, { firstVisit = false } = {}) {
  const page = await context.newPage();
  const address = dataAloneAddress(reads);
  if (!firstVisit) await figuresOf(page, address);
  return await figuresOf(page, address);
}

/**
 * In the data-alone page: once every answer is parsed, the figures in the shape
 * of an Overview measurement (no widgets); null before. A failed read throws.
 */
export function dataAloneFiguresInPage() {
  if (window.__dataAloneError) throw new Error(window.__dataAloneError);
  if (!window.__dataAloneAt) return null;
  const entries = /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource")).filter((entry) =>
    entry.name.includes("/api/v1/"),
  );
  return {
    shown: window.__dataAloneAt,
    sinceFirstRead: window.__dataAloneAt - Math.min(...entries.map((entry) => entry.startTime)),
    slowestAnswer: Math.max(...entries.map((entry) => entry.responseEnd - entry.requestStart)),
    widgets: 0,
    trace: entries.map((entry) => ({
      name: entry.name.replace(location.origin, ""),
      start: entry.startTime,
      server: entry.responseStart - entry.requestStart,
      end: entry.responseEnd,
      size: entry.encodedBodySize,
    })),
  };
}

/** The address of the page asking for `reads`. */
export const dataAloneAddress = (reads) => `/${DATA_ALONE_FILE}?reads=${encodeURIComponent(JSON.stringify(reads))}`;

async function figuresOf(page, address) {
  await page.goto(address);
  const figures = await page.waitForFunction(dataAloneFiguresInPage, null, { polling: "raf", timeout: FIGURES_TIMEOUT_MS });
  return await figures.jsonValue();
}
