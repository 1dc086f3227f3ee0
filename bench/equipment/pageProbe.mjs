// The measurement that runs inside the page, the same in Chromium and in the
// desktop shell: the body of an async function, started on a signed-in page of
// the application, that opens the equipment page and returns
//   drawnAt:   the instant (ms since the epoch) of the frame that first shows the list with its counts,
//   workspace: ms from a change of the workspace select to the frame that shows the list of its answer,
//   view:      ms from a press of "Archived" or "Active" to the frame that shows the list of its answer,
// (the selected record's detail follows with a request of its own and is not counted),
//   listed:    the number of records in the first list.
import { PROBE_HELPERS } from "../support/shellAndChromium.mjs";

export const PAGE_PROBE =
  PROBE_HELPERS +
  String.raw`
const listRegion = () => document.querySelector('[aria-labelledby="equipment-list-heading"]');
const shownCount = () => Number(listRegion()?.querySelector("h2 span")?.textContent ?? "0");
const countsShown = () => document.querySelector('[aria-label^="Total Equipment: "]') !== null;
const listShown = () => countsShown() && shownCount() > 0 && listRegion().querySelectorAll("li button").length > 0;

const openedAt = performance.now();
document.querySelector('a[href="/app/equipment"]').click();
await waitFor(listShown);
const drawnFrame = await nextFrame();
// The page's own wall clock, which the stand-in shares; WebKit's time origin can lag it.
const drawnAt = Date.now() - (performance.now() - drawnFrame);
const listed = shownCount();

function nextFrame() {
  return new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
}

/** ms from the action to the settled frame of a list whose record count differs from before. */
async function timeSwitch(act) {
  const before = shownCount();
  const start = performance.now();
  act();
  await waitFor(() => listShown() && shownCount() !== before);
  const shownAt = (await nextFrame()) - start;
  await settledAfter(start);
  return shownAt;
}

const select = document.querySelector('select[aria-label="Workspace"]');
const setValue = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set;
const workspaces = [];
for (const value of ["all", "3", "2", "3", "all"]) {
  workspaces.push(
    await timeSwitch(() => {
      setValue.call(select, value);
      select.dispatchEvent(new Event("change", { bubbles: true }));
    }),
  );
}

const pressView = (name) => [...document.querySelectorAll("button[aria-pressed]")].find((button) => button.textContent.trim() === name).click();
const views = [];
for (const name of ["Archived", "Active", "Archived", "Active"]) views.push(await timeSwitch(() => pressView(name)));
return { drawnAt, workspace: median(workspaces), view: median(views), listed };
`;
