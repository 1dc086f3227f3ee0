// The measurement that runs inside the page: it opens the command center,
// switches to every workspace (the grouped view, set in storage beforehand)
// and completes one open item in the middle of the list. It returns
//   draw:     ms from the page's receipt of the all-workspaces answer (its resource timing) to the
//             last frame of the drawn grouped view,
//   dim:      ms from the receipt of the list answer that follows the completion to the frame in
//             which the completed card is dimmed,
//   redrawn:  how many other cards changed in the document meanwhile (0 when only the completed one did),
//   cards, workspaces: the item cards and business panels drawn.
import { PROBE_HELPERS } from "../support/shellAndChromium.mjs";

export const PAGE_PROBE =
  PROBE_HELPERS +
  String.raw`
const ALL = /\/api\/v1\/command-center\/items\?all_businesses=true$/;
const lastAnswer = () => performance.getEntriesByType("resource").filter((entry) => ALL.test(entry.name)).at(-1);
const cards = () => document.querySelectorAll("article[data-command-center-item-id]");

document.querySelector('a[href="/app/command-center"]').click();
await waitFor(() => document.querySelector('select[aria-label="Workspace"]') && cards().length > 0);
await sleep(300);
const select = document.querySelector('select[aria-label="Workspace"]');
const openedAt = performance.now();
Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, "all");
select.dispatchEvent(new Event("change", { bubbles: true }));
// Drawn: the business panels hold cards; the last change after the answer is the drawn view.
await waitFor(() => lastAnswer() && document.querySelector("main section > div[aria-hidden] + div article"));
const answeredAt = lastAnswer().responseEnd;
const drawnFrame = await settledAfter(Math.max(openedAt, answeredAt));
const draw = drawnFrame - answeredAt;
const drawn = cards().length;
const workspaces = document.querySelectorAll("main section[aria-label] > div[aria-hidden] + div > button[aria-expanded]").length;

const open = [...cards()].filter((card) => !card.dataset.completed && card.querySelector('button[aria-label="Mark complete"]'));
const target = open[Math.floor(open.length / 2)];
const targetId = target.dataset.commandCenterItemId;
const answersBefore = performance.getEntriesByType("resource").filter((entry) => ALL.test(entry.name)).length;
const changedCards = new Set();
let dimFrame = null;
const observer = new MutationObserver((records) => {
  for (const record of records) {
    const element = record.target.nodeType === Node.ELEMENT_NODE ? record.target : record.target.parentElement;
    const card = element?.closest("article[data-command-center-item-id]");
    if (card) changedCards.add(card.dataset.commandCenterItemId);
  }
  if (dimFrame === null && target.dataset.completed === "true") requestAnimationFrame((frame) => (dimFrame ??= frame));
});
observer.observe(document, { childList: true, subtree: true, characterData: true, attributes: true });
const clickedAt = performance.now();
target.querySelector('button[aria-label="Mark complete"]').click();
await waitFor(() => dimFrame !== null);
await settledAfter(clickedAt);
observer.disconnect();
const answers = performance.getEntriesByType("resource").filter((entry) => ALL.test(entry.name));
const dim = answers.length > answersBefore ? dimFrame - answers.at(-1).responseEnd : null;
changedCards.delete(targetId);
return { draw, dim, redrawn: changedCards.size, cards: drawn, workspaces };
`;
