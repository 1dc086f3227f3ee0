// Command-center drag benchmark in Debian's Chromium with the built interface
// and the stand-in: a Brain Dump card held by its handle and dragged back and
// forth over the section's cards in the window, each pointer move timed from
// its dispatch to the page's change with its layout done, then dropped before
// another card, timed from the release to the frame whose layout shows the new
// order (before the service answers the reorder). The seeded section (37 cards
// in Canyon Remodeling) is the yardstick beside the load of 300 cards; the
// 16 ms frame budget and 50 ms are the targets.
//
//   node bench/command-center/drag.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import { COMMAND_CENTER_ITEMS, commandCenterItem } from "../../local-service/src/store/seed/commandCenter.mjs";
import {
  CHANGE_PROBE,
  benchOption,
  control,
  runBench,
  settledAt,
  signedInContext,
  signIn,
  withPageBench,
} from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "5"));
const MOVE_TARGET_MS = 16;
const DROP_TARGET_MS = 50;
const LOAD = 300;
const CANYON = 3;

// In the page: for each pointer move, the time until the document changed and its layout was done;
// after the release, the time until Brain Dump shows the dragged card just before the target card.
const PROBE = () => {
  window.__moveTimes = [];
  window.__drop = null;
  let movedAt = null;
  window.addEventListener("pointermove", () => (movedAt = performance.now()), { capture: true });
  window.addEventListener("pointerup", () => window.__drop && (window.__drop.upAt = performance.now()), { capture: true });
  new MutationObserver(() => {
    const drop = window.__drop;
    if (drop?.upAt && drop.shown === null) {
      const titles = [...document.querySelectorAll('[data-command-center-section="inbox"] article')].map((card) =>
        card.getAttribute("aria-label"),
      );
      if (titles.indexOf(drop.dragged) + 1 === titles.indexOf(drop.target)) {
        void document.body.offsetHeight;
        drop.shown = performance.now() - drop.upAt;
      }
      return;
    }
    if (movedAt === null) return;
    void document.body.offsetHeight;
    window.__moveTimes.push(performance.now() - movedAt);
    movedAt = null;
  }).observe(document, { childList: true, subtree: true, attributes: true, characterData: true });
};

const percentile = (values, share) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];

function grow(store, count) {
  const table = store.table(COMMAND_CENTER_ITEMS);
  for (let index = 0; index < count; index += 1) {
    const item = table.insert(
      commandCenterItem({
        customer_id: 1,
        business_id: CANYON,
        section: "inbox",
        title: `Load idea ${index + 1}`,
        position: 1000 + index,
      }),
    );
    item.series_id = item.id;
  }
}

async function measure(browser, server, origin, label, loaded) {
  const moves = [];
  const drops = [];
  let cards = 0;
  for (let run = 0; run < RUNS; run += 1) {
    await control(origin, "POST", "/__control/reset");
    if (loaded) grow(server.store, LOAD - 37);
    const context = await signedInContext(browser, origin, await signIn(origin), { probes: [PROBE, [CHANGE_PROBE, true]] });
    const page = await context.newPage();
    await page.goto("/app/command-center");
    await page.getByRole("combobox", { name: "Workspace" }).selectOption({ label: "Canyon Remodeling" });
    const section = page.locator('[data-command-center-section="inbox"]');
    const first = section.getByRole("article").first();
    await first.waitFor();
    await settledAt(page);
    cards = await section.getByRole("article").count();
    const handle = first.getByRole("button", { name: "Drag to reorder" });
    await handle.scrollIntoViewIfNeeded();
    const points = await section.getByRole("article").evaluateAll((nodes) =>
      nodes
        .map((node) => node.getBoundingClientRect())
        .filter((box) => box.top > 0 && box.bottom < window.innerHeight)
        .flatMap((box) => [
          { x: box.left + box.width / 2, y: box.top + box.height * 0.25 },
          { x: box.left + box.width / 2, y: box.top + box.height * 0.75 },
        ]),
    );
    const titles = await section
      .getByRole("article")
      .evaluateAll((nodes) => nodes.map((node) => node.getAttribute("aria-label")));
    const from = await handle.boundingBox();
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + from.width / 2 + 10, from.y + from.height / 2);
    await page.evaluate(() => (window.__moveTimes = []));
    for (const point of [...points, ...[...points].reverse(), ...points]) await page.mouse.move(point.x, point.y);
    await settledAt(page);
    moves.push(...(await page.evaluate(() => window.__moveTimes)));
    // The drop: before the fifth card, in its upper half.
    const target = section.getByRole("article", { name: titles[4], exact: true });
    const box = await target.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height * 0.25);
    await page.evaluate(
      ([dragged, targetTitle]) => (window.__drop = { dragged, target: targetTitle, upAt: null, shown: null }),
      [titles[0], titles[4]],
    );
    await page.mouse.up();
    await page.waitForFunction(() => window.__drop.shown !== null);
    drops.push(await page.evaluate(() => window.__drop.shown));
    await context.close();
  }
  return { label, cards, moves, drops };
}

async function main() {
  await withPageBench({ name: "command-center-drag", controls: true }, async ({ server, origin, browser }) => {
    const rows = [
      await measure(browser, server, origin, "seeded section", false),
      await measure(browser, server, origin, `${LOAD} cards`, true),
    ];
    const cell = (value) => (Number.isFinite(value) ? `${value.toFixed(1).padStart(6)} ms` : "     – ms");
    console.log(
      `\nDragging a Brain Dump card over the section's cards in the window, then dropping it before the fifth, ${RUNS} runs`,
    );
    console.log("data            | cards | moves | move median | move 95th pct | move max  | drop shown (median, max)");
    for (const row of rows) {
      console.log(
        `${row.label.padEnd(15)} | ${String(row.cards).padStart(5)} | ${String(row.moves.length).padStart(5)} | ${cell(percentile(row.moves, 0.5)).padStart(11)} | ${cell(percentile(row.moves, 0.95)).padStart(13)} | ${cell(Math.max(...row.moves))} | ${cell(percentile(row.drops, 0.5))}, ${cell(Math.max(...row.drops))}`,
      );
    }
    console.log(
      `targets with ${LOAD} cards: 95th percentile ≤ ${MOVE_TARGET_MS} ms per move; the new order shown ≤ ${DROP_TARGET_MS} ms after the drop`,
    );
  });
}

runBench(main);
