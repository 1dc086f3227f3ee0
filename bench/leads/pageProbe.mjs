// The measurement that runs inside the page, the same in Chromium and in the
// desktop shell: it opens the leads page and returns
//   drawnAt: the instant (ms since the epoch) of the last frame of the first drawn list,
//   search:  median ms from one keystroke in the search box to the last frame of the filtered sections,
//   toggle:  median ms from a press of a section header to the last frame of the opened or closed section,
//   listed:  the number of lead cards in the document (the rest is paged), and total: the leads listed,
//   received: ms from the page's own receipt of the list answer (its resource timing; null where
//            the desktop shell's native transport carries it) to the same last frame.
import { PROBE_HELPERS } from "../support/shellAndChromium.mjs";

export const PAGE_PROBE =
  PROBE_HELPERS +
  String.raw`
const listShown = () => document.querySelector("article[data-lead-id]") && !document.body.innerText.includes("Loading leads");

const openedAt = performance.now();
document.querySelector('a[href="/app/leads"]').click();
await waitFor(listShown);
const drawnFrame = await settledAfter(openedAt);
// The page's own wall clock, which the stand-in shares; WebKit's time origin can lag it.
const drawnAt = Date.now() - (performance.now() - drawnFrame);
const listed = document.querySelectorAll("article[data-lead-id]").length;
const entry = performance.getEntriesByType("resource").filter((item) => /\/api\/v1\/leads(\?|$)/.test(item.name)).at(-1);
const received = entry ? drawnFrame - entry.responseEnd : null;

const box = document.querySelector('input[type="search"]');
const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
const searches = [];
for (const text of ["g", "gr", "gra", "gray", "gra", "", "5", "55", ""]) {
  const start = performance.now();
  setValue.call(box, text);
  box.dispatchEvent(new Event("input", { bubbles: true }));
  searches.push((await settledAfter(start)) - start);
}

const header = (title) => document.querySelector('section[aria-label="' + title + '"] > h2 > button');
const toggles = [];
for (const title of ["Archived", "Archived", "Active", "Active", "Archived", "Archived"]) {
  const start = performance.now();
  header(title).click();
  toggles.push((await settledAfter(start)) - start);
}
const total = [...document.querySelectorAll("section[aria-label] > h2 > button span[aria-label]")].reduce((sum, badge) => sum + Number(badge.textContent), 0);
return { drawnAt, received, search: median(searches), toggle: median(toggles), listed, total };
`;
