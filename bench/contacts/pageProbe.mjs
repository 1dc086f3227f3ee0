// The measurement that runs inside the page, the same in Chromium and in the
// desktop shell: the body of an async function, started on a signed-in page of
// the application, that opens the contacts page and returns
//   drawnAt: the instant (ms since the epoch) of the last frame of the first drawn list,
//   letter:  ms from a press of a letter-bar button to the last frame of the filtered list,
//   type:    ms from a change of the type choice to the last frame of the list of its answer,
//   listed:  the number of cards in the document (the rest is virtual), and total: of the list.
import { PROBE_HELPERS } from "../support/shellAndChromium.mjs";

export const PAGE_PROBE =
  PROBE_HELPERS +
  String.raw`
// The list's own cards: the page it is opened from has articles of its own.
const listShown = () => document.querySelector("[data-contact-list] article") && !document.body.innerText.includes("Loading contacts");

// The navigation can be drawn again as its settings arrive: take the link as it is now.
await waitFor(() => document.querySelector('a[href="/app/contacts"]'));
const openedAt = performance.now();
document.querySelector('a[href="/app/contacts"]').click();
await waitFor(listShown);
const drawnFrame = await settledAfter(openedAt);
// The page's own wall clock, which the stand-in shares; WebKit's time origin can lag it.
const drawnAt = Date.now() - (performance.now() - drawnFrame);
const listed = document.querySelectorAll("[data-contact-list] article").length;

const letters = [];
for (const name of ["Names starting with M", "Names starting with S", "Names starting with J", "All Names", "Names starting with A", "All Names"]) {
  const start = performance.now();
  document.querySelector('[aria-label="' + name + '"]').click();
  letters.push((await settledAfter(start)) - start);
}

const types = [];
const select = document.querySelector('select[aria-label="Filter by type"]');
const setValue = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set;
for (const type of ["supplier", "lead", "all", "vendor", "all"]) {
  const start = performance.now();
  setValue.call(select, type);
  select.dispatchEvent(new Event("change", { bubbles: true }));
  await waitFor(() => document.body.innerText.includes("Loading contacts") || changedAt > start);
  await waitFor(listShown);
  types.push((await settledAfter(start)) - start);
}
const total = Number(/Contacts: (\d+)/.exec(document.querySelector('[aria-label^="Contacts: "]').getAttribute("aria-label"))[1]);
return { drawnAt, letter: median(letters), type: median(types), listed, total };
`;
