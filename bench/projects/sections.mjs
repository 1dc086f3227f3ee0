// Project sections benchmark in Debian's Chromium with the built interface and
// the stand-in: how long an opened project takes to draw its open task section
// after the last list answer, how long a section moved with the arrow keys takes
// to re-render (key press to the laid-out page, before its save answers), and
// how long each pointer move of an item drag takes (move to the laid-out page).
// The yardstick is a seeded demo project (a few dozen items); the loads are a
// task section of 2,000 items and one of 500 items for the drag (a test control
// of the stand-in appends them).
//
//   node bench/projects/sections.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import os from "node:os";
import { benchOption, CHANGE_PROBE, control, medianMaxCell, runBench, settledAt, signedInContext, signIn, withPageBench } from "../support/pageBench.mjs";
import { LIST_ANSWER_PROBE } from "./listAnswerProbe.mjs";

const RUNS = Number(benchOption("runs", "5"));
const TARGETS = { draw: 300, key: 50, pointer: 16 };

// In the page: the work of each
// key press and pointer move: from the event to its re-render laid out (the
// render the event scheduled runs before the probe's message; painting, which
// headless Chromium does in software, is not counted).
const PAGE_PROBES = () => {
  window.__inputTimes = { keydown: [], pointermove: [] };
  const record = (type, began) => {
    document.body.getBoundingClientRect();
    window.__inputTimes[type].push(performance.now() - began);
  };
  for (const type of ["keydown", "pointermove"]) {
    let start = 0;
    window.addEventListener(type, () => (start = performance.now()), { capture: true });
    window.addEventListener(type, () => {
      if (!window.__measureInput) return;
      const began = start;
      // A key press renders within its own dispatch, flushed before the page's
      // next microtask; a pointer move's render runs as a task of its own,
      // queued before this message.
      if (type === "keydown") queueMicrotask(() => queueMicrotask(() => record(type, began)));
      else {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => record(type, began);
        channel.port2.postMessage(null);
      }
    });
  }
};

async function projectsOf(origin, token) {
  const response = await fetch(`${origin}/api/v1/field-notes/projects?business_id=2`, { headers: { Authorization: `Bearer ${token}` } });
  return (await response.json()).filter((project) => project.project_type === "service");
}

async function openProject(browser, origin, projectId) {
  const token = await signIn(origin);
  const context = await signedInContext(browser, origin, token, { probes: [LIST_ANSWER_PROBE, PAGE_PROBES, [CHANGE_PROBE, true]] });
  const page = await context.newPage();
  await page.goto(`/app/projects?projectId=${projectId}`);
  await page.getByRole("button", { name: "Collapse section: Tasks" }).waitFor();
  await page.locator("[id^=project-task-]").first().waitFor();
  const drawnAt = await settledAt(page);
  return { context, page, draw: drawnAt - (await page.evaluate(() => window.__listAnsweredAt)) };
}

/** Moves the Materials section up and down again with the keyboard; the key presses' times. */
async function keyboardMoves(page) {
  const handle = page.getByRole("button", { name: "Drag section: Materials" });
  await handle.focus();
  await page.evaluate(() => (window.__measureInput = true));
  for (const key of ["ArrowUp", "ArrowDown"]) {
    await page.keyboard.press(key);
    await settledAt(page);
  }
  await page.evaluate(() => (window.__measureInput = false));
  return page.evaluate(() => window.__inputTimes.keydown.splice(0));
}

/** Drags the first task down over the list in small steps, auto-scroll included; each move's time. */
async function dragMoves(page) {
  const handle = page.locator("[id^=project-task-]").first().getByRole("button", { name: /^Drag to reorder/ });
  await handle.scrollIntoViewIfNeeded();
  const box = await handle.boundingBox();
  const x = box.x + box.width / 2;
  await page.mouse.move(x, box.y + box.height / 2);
  await page.evaluate(() => (window.__measureInput = true));
  await page.mouse.down();
  const viewport = page.viewportSize();
  // Down the window in 12-pixel steps, then a while in the auto-scroll band at the bottom.
  for (let y = box.y + box.height / 2; y < viewport.height - 40; y += 12) await page.mouse.move(x, y);
  for (let step = 0; step < 30; step += 1) await page.mouse.move(x, viewport.height - 20 - (step % 2));
  await page.evaluate(() => (window.__measureInput = false));
  // Let go outside the measure; the drop's save is not part of a move.
  await page.mouse.up();
  await settledAt(page);
  return page.evaluate(() => window.__inputTimes.pointermove.splice(0));
}

async function measure(browser, origin, label, projectId, { drag }) {
  const draws = [];
  const keys = [];
  const moves = [];
  for (let run = 0; run < RUNS; run += 1) {
    const { context, page, draw } = await openProject(browser, origin, projectId);
    draws.push(draw);
    if (drag) moves.push(...(await dragMoves(page)));
    else keys.push(...(await keyboardMoves(page)));
    await context.close();
  }
  return { label, draws, keys, moves };
}

async function main() {
  await withPageBench({ name: "project-sections", controls: true }, async ({ origin, browser }) => {
    await control(origin, "POST", "/__control/reset");
    const [seeded, large, dragged] = await projectsOf(origin, await signIn(origin));
    await control(origin, "POST", `/api/v1/__test__/projects/${large.id}/section-load`, { category: "project_tasks", items: 2000 });
    await control(origin, "POST", `/api/v1/__test__/projects/${dragged.id}/section-load`, { category: "project_tasks", items: 500 });
    const loadBefore = os.loadavg();
    const rows = [
      await measure(browser, origin, "seeded project", seeded.id, { drag: false }),
      await measure(browser, origin, "2,000-item task section", large.id, { drag: false }),
      await measure(browser, origin, "seeded project (drag)", seeded.id, { drag: true }),
      await measure(browser, origin, "500-item task section (drag)", dragged.id, { drag: true }),
    ];
    const loadAfter = os.loadavg();
    console.log(`\nProject sections, ${RUNS} runs: median (max in brackets)`);
    console.log("data                          | section draw after answers | keyboard move re-render | pointer move of a drag");
    for (const row of rows) {
      const cell = (values) => (values.length ? medianMaxCell(values) : "—".padStart(7)).padEnd(24);
      console.log(`${row.label.padEnd(29)} | ${cell(row.draws).padEnd(26)} | ${cell(row.keys)} | ${cell(row.moves)}`);
    }
    const moves = rows.at(-1).moves;
    console.log(`pointer moves over 500 rows: ${moves.length}, ${moves.filter((value) => value > TARGETS.pointer).length} above ${TARGETS.pointer} ms`);
    console.log(`targets with the loads: draw ≤ ${TARGETS.draw} ms, keyboard move ≤ ${TARGETS.key} ms, each pointer move ≤ ${TARGETS.pointer} ms`);
    console.log(`machine load (1/5/15 min) before ${loadBefore.map((value) => value.toFixed(2)).join(" ")}, after ${loadAfter.map((value) => value.toFixed(2)).join(" ")} on ${os.cpus().length} cores`);
  });
}

runBench(main);
