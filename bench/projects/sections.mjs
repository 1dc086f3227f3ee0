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
// It builds the interface into a temporary folder first. Two builds side by side,
// alternating run by run (each built beforehand for the same address, e.g.
// VELMORA_API_BASE_URL=http://127.0.0.1:8840/api/v1 npx vite build --outDir DIR):
//
//   node bench/projects/sections.mjs --port 8840 --builds before=DIR_A,after=DIR_B [--runs 5]
//
// A measurement, not a test.
import os from "node:os";
import {
  benchOption,
  buildsOption,
  CHANGE_PROBE,
  control,
  medianMaxCell,
  runBench,
  settledAt,
  signedInContext,
  signIn,
  withPageBench,
  withBuildsBench,
} from "../support/pageBench.mjs";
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
  const response = await fetch(`${origin}/api/v1/field-notes/projects?business_id=2`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  return (await response.json()).filter((project) => project.project_type === "service");
}

async function openProject(browser, origin, projectId) {
  const token = await signIn(origin);
  const context = await signedInContext(browser, origin, token, {
    probes: [LIST_ANSWER_PROBE, PAGE_PROBES, [CHANGE_PROBE, true]],
  });
  const page = await context.newPage();
  await page.goto(`/app/projects?projectId=${projectId}`);
  await page.getByRole("button", { name: "Collapse section: Tasks" }).waitFor();
  await page.locator("[id^=project-task-]").first().waitFor();
  const drawnAt = await settledAt(page);
  return { context, page, draw: drawnAt - (await page.evaluate(() => window.__answeredAt)) };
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
  const handle = page
    .locator("[id^=project-task-]")
    .first()
    .getByRole("button", { name: /^Drag to reorder/ });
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

/** One run of a row: the project opened afresh, then its keyboard moves or its drag. */
async function measureRun(browser, origin, projectId, { drag }, into) {
  const { context, page, draw } = await openProject(browser, origin, projectId);
  into.draws.push(draw);
  if (drag) into.moves.push(...(await dragMoves(page)));
  else into.keys.push(...(await keyboardMoves(page)));
  await context.close();
}

const emptyRow = (label) => ({ label, draws: [], keys: [], moves: [] });

/** The seeded project (the yardstick) and the two loaded ones, after a reset. */
async function prepareProjects(origin) {
  await control(origin, "POST", "/__control/reset");
  const [seeded, large, dragged] = await projectsOf(origin, await signIn(origin));
  await control(origin, "POST", `/api/v1/__test__/projects/${large.id}/section-load`, { category: "project_tasks", items: 2000 });
  await control(origin, "POST", `/api/v1/__test__/projects/${dragged.id}/section-load`, {
    category: "project_tasks",
    items: 500,
  });
  return [
    ["seeded project", seeded.id, { drag: false }],
    ["2,000-item task section", large.id, { drag: false }],
    ["seeded project (drag)", seeded.id, { drag: true }],
    ["500-item task section (drag)", dragged.id, { drag: true }],
  ];
}

const loadNow = () =>
  os
    .loadavg()
    .map((value) => value.toFixed(2))
    .join(" ");

function printTable(heading, rows) {
  console.log(`\n${heading}: median (max in brackets)`);
  console.log(
    "data                                  | section draw after answers | keyboard move re-render | pointer move of a drag",
  );
  for (const row of rows) {
    const cell = (values) => (values.length ? medianMaxCell(values) : "—".padStart(7)).padEnd(24);
    console.log(`${row.label.padEnd(37)} | ${cell(row.draws).padEnd(26)} | ${cell(row.keys)} | ${cell(row.moves)}`);
  }
}

const aboveTarget = (moves) =>
  `${moves.length} moves, ${moves.filter((value) => value > TARGETS.pointer).length} above ${TARGETS.pointer} ms`;

function printTargets(loadBefore) {
  console.log(
    `targets with the loads: draw ≤ ${TARGETS.draw} ms, keyboard move ≤ ${TARGETS.key} ms, each pointer move ≤ ${TARGETS.pointer} ms`,
  );
  console.log(`machine load (1/5/15 min) before ${loadBefore}, after ${loadNow()} on ${os.cpus().length} cores`);
}

async function single() {
  await withPageBench({ name: "project-sections", controls: true }, async ({ origin, browser }) => {
    const plan = await prepareProjects(origin);
    const loadBefore = loadNow();
    const rows = [];
    for (const [label, projectId, mode] of plan) {
      const row = emptyRow(label);
      for (let run = 0; run < RUNS; run += 1) await measureRun(browser, origin, projectId, mode, row);
      rows.push(row);
    }
    printTable(`Project sections, ${RUNS} runs`, rows);
    console.log(`pointer moves over 500 rows: ${aboveTarget(rows.at(-1).moves)}`);
    printTargets(loadBefore);
  });
}

/** Each prebuilt interface in turn, alternating run by run within each row. */
async function compare(builds, port) {
  await withBuildsBench({ name: "project-sections", port, controls: true }, async ({ origin, browser, serve }) => {
    const plan = await prepareProjects(origin);
    const loadBefore = loadNow();
    const rows = [];
    for (const [label, projectId, mode] of plan) {
      const byBuild = new Map(builds.map(([name]) => [name, emptyRow(`${name}: ${label}`)]));
      for (let run = 0; run < RUNS; run += 1) {
        for (const [name, dir] of run % 2 === 0 ? builds : [...builds].reverse()) {
          await serve(dir);
          await measureRun(browser, origin, projectId, mode, byBuild.get(name));
        }
      }
      rows.push(...byBuild.values());
    }
    printTable(`Project sections, ${RUNS} runs of each build, alternating`, rows);
    for (const row of rows.filter((entry) => entry.label.endsWith("500-item task section (drag)")))
      console.log(`${row.label}: ${aboveTarget(row.moves)}`);
    printTargets(loadBefore);
  });
}

const builds = buildsOption();
runBench(() => (builds ? compare(builds, Number(benchOption("port", "8840"))) : single()));
