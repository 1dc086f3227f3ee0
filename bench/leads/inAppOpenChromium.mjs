// One in-app open of the leads page in Chromium, for the benchmark that sets
// the desktop shell beside it (and, in part, the bare Chromium one): a fresh
// signed-in tab settles on `from`, the sidebar's Leads link is clicked, and the
// first lead card is timed; then the data-alone floor, the same list answer
// fetched and parsed in a blank page of the origin, by json() and as bytes
// decoded and parsed (the page's way), the quicker of the two counting. Also
// the list's first read from the settled page of a fresh tab, in place of the
// click (see firstListReadInChromium), and the page drawn again with its list
// held (back to `from`, the link once more): the draw alone.
import { CHANGE_PROBE, clickInPage, settledAfterBack, settledPageWithLink, signedInContext } from "../support/pageBench.mjs";

export const LEADS_LINK = 'a[href="/app/leads"]';

/**
 * In the page: ms to fetch GET /leads with `token` and parse it, by json() or
 * as bytes decoded and parsed (the page's way).
 *
 * @param {{ token: string, asJson: boolean }} read
 */
export async function timedListRead({ token, asJson }) {
  const start = performance.now();
  const answer = await fetch("/api/v1/leads", { headers: { Authorization: `Bearer ${token}` } });
  if (asJson) await answer.json();
  else JSON.parse(new TextDecoder().decode(await answer.arrayBuffer()));
  return performance.now() - start;
}

/**
 * The line of the page drawn again with its list held, beside the floor: a
 * page that draws its rows once its list is in adds that draw to the list's
 * own time, so one plus this ratio is the best ratio such a page can reach.
 */
export function redrawLine(redrawMs, floorMs) {
  const ratio = redrawMs / floorMs;
  return `drawn again with its list held ${redrawMs.toFixed(0)} ms = ${ratio.toFixed(2)}× the floor, so at best ${(1 + ratio).toFixed(2)}× for rows drawn once the list is in`;
}

/** In the page: when the first GET /leads sent at or after `after` went and came back (the page's clock); NaN for none. */
export function leadsReadAfter(after) {
  const read = /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType("resource")).find(
    (entry) => new URL(entry.name).pathname === "/api/v1/leads" && entry.startTime >= after,
  );
  return read ? { sent: read.startTime, answered: read.responseEnd } : { sent: NaN, answered: NaN };
}

/**
 * ms from the click to the first lead card (`rows`), the floor, and when GET
 * /leads was sent and answered after the click.
 *
 * @param {import("playwright-core").Browser} browser
 */
export async function openLeadsInChromium(browser, origin, token, from) {
  const context = await signedInContext(browser, origin, token, { probes: [[CHANGE_PROBE, false]] });
  const page = await settledPageWithLink(context, from, LEADS_LINK);
  const { clickAt, rowsAt } = await openLeadsByLink(page);
  const list = await page.evaluate(leadsReadAfter, clickAt);
  // The same open with the list held: back to `from` once settled, the link once more.
  await settledAfterBack(page, from);
  const again = await openLeadsByLink(page);
  await page.goto("/icon.svg");
  const floors = {
    json: await page.evaluate(timedListRead, { token, asJson: true }),
    bytes: await page.evaluate(timedListRead, { token, asJson: false }),
  };
  const floor = Math.min(floors.json, floors.bytes);
  await context.close();
  return {
    rows: rowsAt - clickAt,
    floor,
    jsonFloor: floors.json,
    bytesFloor: floors.bytes,
    listSent: list.sent - clickAt,
    listAnswered: list.answered - clickAt,
    redraw: again.rowsAt - again.clickAt,
  };
}

/** Clicks the Leads link; the page's clock at the click and at the first lead card (looked for each frame). */
async function openLeadsByLink(page) {
  const clickAt = await clickInPage(page, LEADS_LINK);
  const rowsAt = await (
    await page.waitForFunction(() => (document.querySelector("article[data-lead-id]") ? performance.now() : 0), null, {
      timeout: 300_000,
      polling: "raf",
    })
  ).jsonValue();
  return { clickAt, rowsAt };
}

/**
 * ms for the list's first read, in the page's way (bytes decoded and parsed),
 * from a fresh tab settled on `from`: the moment of the click, with the data
 * alone instead of the page. The floor above is a later, warmed read.
 *
 * @param {import("playwright-core").Browser} browser
 */
export async function firstListReadInChromium(browser, origin, token, from) {
  const context = await signedInContext(browser, origin, token, { probes: [[CHANGE_PROBE, false]] });
  const page = await settledPageWithLink(context, from, LEADS_LINK);
  const took = await page.evaluate(timedListRead, { token, asJson: false });
  await context.close();
  return took;
}
