// The measurements that run inside the page. Each opens its page inside the
// running application (as its account-menu link does) and reads the page's own
// resource timings.
import { PROBE_HELPERS } from "../support/shellAndChromium.mjs";

const OPEN = (path) => `window.history.pushState({}, "", "${path}"); window.dispatchEvent(new PopStateEvent("popstate"));`;

/**
 * The completed history: `first`, ms from the navigation to the
 * last frame of the drawn first page; then, after loading pages until `preload`
 * events are in (0: none), `further`, the median over `pages` further pages of
 * the ms from each page's answer to its last drawn frame. `firstService` and
 * `furtherService` are the answers' own times (request start to response end).
 */
export const TIMELINE_PROBE = (preload, pages) =>
  PROBE_HELPERS +
  String.raw`
const PAGE = /\/api\/v1\/timeline\/page\?/;
const answers = () => performance.getEntriesByType("resource").filter((entry) => PAGE.test(entry.name));
const loadButton = () => [...document.querySelectorAll("main button")].find((button) => button.textContent === "Load older history");
const openedAt = performance.now();
${OPEN("/app/timeline")}
await waitFor(() => answers().length >= 1 && document.querySelector("main article"));
const firstFrame = await settledAfter(Math.max(openedAt, answers()[0].responseEnd));
const first = firstFrame - openedAt;
const requestedAfter = answers()[0].startTime - openedAt;
const answerToFrame = firstFrame - answers()[0].responseEnd;
const firstService = answers()[0].responseEnd - answers()[0].requestStart;

async function nextPage() {
  const before = answers().length;
  const pressedAt = performance.now();
  loadButton().click();
  await waitFor(() => answers().length > before);
  const answer = answers().at(-1);
  const frame = await settledAfter(Math.max(pressedAt, answer.responseEnd));
  await waitFor(() => !loadButton() || !loadButton().disabled);
  return { draw: frame - answer.responseEnd, service: answer.responseEnd - answer.requestStart };
}

while (answers().length * 50 < ${preload} && loadButton()) await nextPage();
const loadedBefore = answers().length * 50;
const further = [];
for (let index = 0; index < ${pages} && loadButton(); index += 1) further.push(await nextPage());
return {
  first,
  firstService,
  requestedAfter,
  answerToFrame,
  loadedBefore,
  further: further.length ? median(further.map((entry) => entry.draw)) : null,
  furtherMax: further.length ? Math.max(...further.map((entry) => entry.draw)) : null,
  furtherService: further.length ? median(further.map((entry) => entry.service)) : null,
};
`;

/**
 * The intelligence summary: `draw`, ms from the summary's answer to the last
 * frame of its drawn sections; `service`, the answer's own time; `items`, the
 * item cards drawn.
 */
export const INTELLIGENCE_PROBE =
  PROBE_HELPERS +
  String.raw`
const SUMMARY = /\/api\/v1\/intelligence$/;
const answer = () => performance.getEntriesByType("resource").filter((entry) => SUMMARY.test(entry.name)).at(-1);
const openedAt = performance.now();
${OPEN("/app/intelligence")}
await waitFor(() => answer() && document.querySelectorAll("main section[aria-label] button[aria-expanded]").length === 7);
const frame = await settledAfter(Math.max(openedAt, answer().responseEnd));
return {
  draw: frame - answer().responseEnd,
  service: answer().responseEnd - answer().requestStart,
  items: document.querySelectorAll('main section[aria-label] div.flex.items-start').length,
};
`;
