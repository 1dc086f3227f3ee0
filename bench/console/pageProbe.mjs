// The measurement that runs inside the page, the same in Chromium and in the
// desktop shell: the body of an async function, started on the operator's
// console, that opens the customer list from the console's navigation and
// returns
//   drawnAt:   the instant (ms since the epoch) of the last frame of the first drawn list,
//   keystroke: the median ms from each further character of `query` in the search
//              box to the last frame of the filtered list (0 when nothing changed),
//   listed:    the customer cards in the document.
import { PROBE_HELPERS } from "../support/shellAndChromium.mjs";

/** Where the probe starts: the console's section buttons are drawn. */
export const CONSOLE_READY = 'nav[aria-label="Console sections"] button';

export const pageProbe = (query) =>
  PROBE_HELPERS +
  String.raw`
const QUERY = ${JSON.stringify(query)};
const cards = () => document.querySelectorAll("section[aria-labelledby=console-customers-title] article");

const openedAt = performance.now();
[...document.querySelectorAll(${JSON.stringify(CONSOLE_READY)})].find((button) => button.textContent.trim() === "Customers").click();
await waitFor(() => cards().length > 0);
const drawnFrame = await settledAfter(openedAt);
// The page's own wall clock, which the stand-in shares; WebKit's time origin can lag it.
const drawnAt = Date.now() - (performance.now() - drawnFrame);
const listed = cards().length;

// A character typed: the value set as typing sets it, so the page's own state follows.
const search = document.querySelector('input[aria-label="Search customers"]');
const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
const keystrokes = [];
for (let length = 1; length <= QUERY.length; length += 1) {
  const start = performance.now();
  setValue.call(search, QUERY.slice(0, length));
  search.dispatchEvent(new Event("input", { bubbles: true }));
  const deadline = start + 2000;
  await waitFor(() => changedAt > start || performance.now() > deadline);
  keystrokes.push(changedAt > start ? (await settledAfter(start)) - start : 0);
}
return { drawnAt, keystroke: median(keystrokes), listed };
`;
