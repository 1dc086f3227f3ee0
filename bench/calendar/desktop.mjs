// Calendar page benchmark in the desktop shell (the real executable under Xvfb
// through WebKitWebDriver), the counterpart of run.mjs in Chromium: how long the
// month and the week view take to draw after the range answer, and how long a
// workspace filter change and the switch back to the month take from the click
// to the drawn page. The seeded demo data is the yardstick; the load grows the
// demo customer's calendar by 2,000 events (multi-day and recurring among them),
// 300 task workdays and 200 follow-ups. An answer's moment is when the stand-in
// finished sending it, since the shell's requests go through its native HTTP
// facility, not the page's fetch.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18925/api/v1 make desktop   (once)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18925/api/v1 node bench/calendar/desktop.mjs [--runs 3] [--builds name=EXE,name=EXE]
//
// With --builds, each run measures every named executable (copies of builds for
// the same address) one after the other, so builds compare under the same load.
// The stand-in listens on the port of VELMORA_API_BASE_URL, where the build points. A measurement, not a test.
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import calendarSchedules from "../../local-service/src/store/seed/calendarSchedules.mjs";
import { requireDesktopBuild, startBenchStandIn, withDesktopShell } from "../support/desktopBench.mjs";
import { listAnswerLog } from "../support/shellAndChromium.mjs";
import {
  benchNumber,
  buildsOption,
  control,
  DEMO_OWNER as OWNER,
  MAIN_SETTLE_HELPERS,
  medianMaxCell as cell,
  runBench,
} from "../support/pageBench.mjs";

const RUNS = benchNumber("runs", 3);
// [name, executable] pairs; without --builds, the build the e2e helpers find.
const BUILDS = buildsOption() ?? [["build", null]];
const TARGET_MS = 300;
const LOAD = 2000;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18925/api/v1");
// When the stand-in finished sending each range answer.
const rangeAnswers = listAnswerLog(/^\/api\/v1\/calendar\?/);

// In the page: opens the calendar (its first range read), chooses every workspace,
// switches to the week (a new range read) and back to the month. Returns the
// wall-clock instants of the drawn month and week and the two click-to-draw
// times. A frame counts as the last once nothing changed inside <main> for QUIET_MS.
const PAGE_PROBE = String.raw`
${MAIN_SETTLE_HELPERS}
const wall = (frame) => Date.now() - (performance.now() - frame);
const button = (label, root = document) => [...root.querySelectorAll("button")].find((b) => b.textContent.trim() === label);
const items = () => document.querySelectorAll("[data-calendar-event-id], [data-calendar-task-id]").length;

let start = performance.now();
history.pushState({}, "", "/app/calendar");
dispatchEvent(new PopStateEvent("popstate"));
await waitFor(() => document.querySelectorAll("[data-calendar-date]").length >= 28 && items() > 0);
const monthDrawnAt = wall(await settledAfter(start));
const monthItems = items();

document.querySelector("[aria-label^='Workspace: ']").click();
await waitFor(() => document.querySelector("[role=group][aria-label='Workspace choices']"));
start = performance.now();
button("Select All", document.querySelector("[role=group][aria-label='Workspace choices']")).click();
const filter = (await settledAfter(start)) - start;
document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
await settledAfter(performance.now());

start = performance.now();
button("week").click();
await waitFor(() => document.querySelectorAll("[data-calendar-date]").length === 7);
const weekDrawnAt = wall(await settledAfter(start));

start = performance.now();
button("month").click();
const back = (await settledAfter(start)) - start;
return { monthDrawnAt, weekDrawnAt, filter, back, monthItems };
`;

/** The draw time after the latest range answer that came before the drawn frame. */
function afterAnswer(drawnAt) {
  const answeredAt = rangeAnswers.answeredBefore(drawnAt);
  return answeredAt === undefined ? null : drawnAt - answeredAt;
}

function measureOnce(executable) {
  return withDesktopShell(
    "calendar-desktop",
    async (shell) => {
      await shell.signIn(OWNER);
      rangeAnswers.answers.length = 0;
      const result = await shell.run(PAGE_PROBE);
      return { ...result, month: afterAnswer(result.monthDrawnAt), week: afterAnswer(result.weekDrawnAt) };
    },
    executable,
  );
}

/** One row per build: its figures of RUNS runs, the builds taking turns within each run, in the other order every other run. */
async function measure(server, label, loaded) {
  await control(apiBase.origin, "POST", "/__control/reset");
  if (loaded) calendarSchedules.grow(server.store, seedContext(server.store.now()), { count: LOAD, customerId: 1 });
  const runs = BUILDS.map(() => []);
  for (let run = 0; run < RUNS; run += 1) {
    const order = [...BUILDS.entries()];
    for (const [index, [, executable]] of run % 2 === 0 ? order : order.reverse())
      runs[index].push(await measureOnce(executable));
  }
  return BUILDS.map(([name], index) => {
    const pick = (key) => runs[index].map((result) => result[key]).filter((value) => value !== null && value !== undefined);
    const rowLabel = BUILDS.length > 1 ? `${label}, ${name}` : label;
    return {
      label: rowLabel,
      items: runs[index][0]?.monthItems,
      month: pick("month"),
      filter: pick("filter"),
      week: pick("week"),
      back: pick("back"),
    };
  });
}

async function main() {
  if (BUILDS.some(([, executable]) => executable === null)) requireDesktopBuild();
  const { server, close } = await startBenchStandIn(apiBase, "calendar", rangeAnswers.onRequest);
  try {
    const rows = [...(await measure(server, "seeded demo data", false)), ...(await measure(server, `+${LOAD} events`, true))];
    console.log(`\nCalendar page in the desktop shell, median of ${RUNS} runs (max in brackets)`);
    const width = Math.max(17, ...rows.map((row) => row.label.length));
    console.log(
      `${"data".padEnd(width)} | month after answer   | all workspaces       | week after answer    | back to month        | month items drawn`,
    );
    for (const row of rows) {
      console.log(
        `${row.label.padEnd(width)} | ${cell(row.month)} | ${cell(row.filter)} | ${cell(row.week)} | ${cell(row.back)} | ${row.items}`,
      );
    }
    console.log(`targets with the load: each ≤ ${TARGET_MS} ms`);
  } finally {
    await close();
  }
}

runBench(main);
