// Calendar drag benchmark in the desktop shell (the real executable under Xvfb,
// the mouse driven through WebDriver pointer actions), the counterpart of
// drag.mjs in Chromium: an event chip held by its grip and dragged back and
// forth over every day of the month in the window, one day per pointer move,
// each move timed inside the page from its pointermove to the document's change
// with its layout done. The seeded demo data and the 16 ms frame budget are the
// yardsticks; the load grows the demo customer's calendar by 2,000 events. Each
// drag ends with Escape before the button is released, so nothing is written.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18925/api/v1 make client   (once)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18925/api/v1 node bench/calendar/dragDesktop.mjs [--runs 3]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL, where the build points;
// one shell per data set, `runs` drags in it. A measurement, not a test.
import { requireDesktopBuild, startBenchStandIn, withDesktopShell } from "../support/desktopBench.mjs";
import { benchOption, control, DEMO_OWNER, runBench } from "../support/pageBench.mjs";
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import calendarSchedules from "../../local-service/src/store/seed/calendarSchedules.mjs";
import { DAY_POINTS, LOAD, MOVE_PROBE, printMoveTable } from "./dragMoves.mjs";

const RUNS = Number(benchOption("runs", "3"));
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18925/api/v1");
const GRIP = `document.querySelector("[aria-label^='Move event ']")`;
const ESCAPE = "\uE00C";

/** In the page: waits until nothing changed in the document for `quietMs`. */
const SETTLE = `
const quietMs = args[0];
let changedAt = performance.now();
const observer = new MutationObserver(() => (changedAt = performance.now()));
observer.observe(document, { childList: true, subtree: true, attributes: true, characterData: true });
while (performance.now() - changedAt < quietMs) await new Promise((resolve) => setTimeout(resolve, 50));
observer.disconnect();
return true;`;

/** One drag across the month's days; answers the time of each move after the one that started the drag. */
async function dragOnce(shell) {
  const [from, points] = await shell.run(
    `const grip = ${GRIP};
     grip.scrollIntoView({ block: "center" });
     const box = grip.getBoundingClientRect();
     window.__moveTimes = [];
     return [{ x: box.left + box.width / 2, y: box.top + box.height / 2 }, (${DAY_POINTS})()];`,
  );
  const at = ({ x, y }) => ({ type: "pointerMove", origin: "viewport", x: Math.round(x), y: Math.round(y), duration: 0 });
  const moves = [at(from), { type: "pointerDown", button: 0 }, at({ x: from.x + 10, y: from.y }), ...points.map(at)];
  // Escape ticks beside the pointer once the last move has had time to draw; the release comes after it.
  const pointer = [
    ...moves,
    { type: "pause", duration: 300 },
    { type: "pause" },
    { type: "pause" },
    { type: "pointerUp", button: 0 },
  ];
  const keys = [
    ...moves.map(() => ({ type: "pause" })),
    { type: "pause" },
    { type: "keyDown", value: ESCAPE },
    { type: "keyUp", value: ESCAPE },
  ];
  await shell.pointer(pointer, keys);
  await shell.run(SETTLE, 300);
  // The first timed move is the one past the threshold, which starts the drag.
  return (await shell.run(`return window.__moveTimes;`)).slice(1);
}

async function measure(server, label, loaded) {
  await control(apiBase.origin, "POST", "/__control/reset");
  if (loaded) calendarSchedules.grow(server.store, seedContext(server.store.now()), { count: LOAD, customerId: 1 });
  return withDesktopShell("calendar-drag-desktop", async (shell) => {
    await shell.signIn(DEMO_OWNER);
    await shell.goTo("/app/calendar");
    await shell.waitFor(`return document.querySelectorAll("[data-calendar-date]").length >= 28 && ${GRIP} !== null;`, {
      timeoutMs: 60000,
      message: "the month with its events",
    });
    await shell.run(SETTLE, 500);
    await shell.run(`(${MOVE_PROBE})(); return true;`);
    const events = await shell.run(`return document.querySelectorAll("[aria-label^='Move event ']").length;`);
    const times = [];
    for (let run = 0; run < RUNS; run += 1) times.push(...(await dragOnce(shell)));
    const writes = (await control(apiBase.origin, "GET", "/__control/requests")).filter(
      (entry) => entry.method !== "GET" && entry.path.startsWith("/api/v1/calendar/"),
    );
    if (writes.length > 0)
      throw new Error(`A drag wrote to the calendar (${writes[0].method} ${writes[0].path}): Escape did not cancel it.`);
    return { label, events, times };
  });
}

async function main() {
  requireDesktopBuild();
  const { server, close } = await startBenchStandIn(apiBase, "calendar-drag");
  try {
    const rows = [await measure(server, "seeded demo data", false), await measure(server, `+${LOAD} events`, true)];
    printMoveTable(`Dragging an event chip across the month in the desktop shell, one day per pointer move, ${RUNS} drags`, rows);
  } finally {
    await close();
  }
}

runBench(main);
