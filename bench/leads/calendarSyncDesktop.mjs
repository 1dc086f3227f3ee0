// Lead calendar benchmark in the desktop shell (the real executable under Xvfb
// through WebKitWebDriver), the counterpart of calendarSync.mjs in Chromium;
// every request goes through the shell's native HTTP facility, so the moments
// are when the stand-in finished sending each answer:
//   1. with 1,000 leads, the activity reads the page sends on open (none: they
//      wait for a run) and the time from the lead list's answer until the sync
//      button shows its count, usable;
//   2. a first run of Sync Lead Calendar writing about 500 items into the demo
//      owner's Google calendar: the time from the press to the stored link map,
//      per item written, beside the target of 20 ms per item, and the yardstick:
//      as many bare event creations sent one after the other from the same page
//      through the same facility; and the time until the page's notice.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18741/api/v1 make client   (once)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18741/api/v1 node bench/leads/calendarSyncDesktop.mjs [--runs 3]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL, where the build points;
// one shell per measurement. A measurement, not a test.
import { requireDesktopBuild, startBenchStandIn, withDesktopShell } from "../support/desktopBench.mjs";
import { benchOption, DEMO_OWNER, median, runBench } from "../support/pageBench.mjs";
import { BARE_EVENT, LEADS, prepare, RUN_LEADS, TARGET_MS_PER_ITEM } from "./calendarSyncSetup.mjs";

const RUNS = Number(benchOption("runs", "3"));
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18741/api/v1");
const SYNC_BUTTON = `[...document.querySelectorAll("button")].find((b) => b.textContent.startsWith("Sync Lead Calendar"))`;
// When the stand-in finished sending answers of interest (ms since the epoch).
const answered = { list: [], activities: [], map: [] };

function noteAnswers(req, res) {
  const kind =
    req.method === "GET" && /^\/api\/v1\/leads(\?|$)/.test(req.url)
      ? "list"
      : req.method === "GET" && /^\/api\/v1\/leads\/\d+\/activities(\?|$)/.test(req.url)
        ? "activities"
        : req.method === "PATCH" && /^\/api\/v1\/businesses\/2$/.test(req.url)
          ? "map"
          : null;
  if (kind) res.on("finish", () => answered[kind].push(Date.now()));
}

// In the page: `count` bare event creations one after the other through the shell's HTTP
// facility, as the page's transport makes them; answers ms per request.
const BARE_WRITES = String.raw`
const [url, token, count, event] = args;
const ipc = window.__VELMORA_IPC__;
const body = btoa(JSON.stringify(event));
const headers = [["Authorization", "Bearer " + token], ["Content-Type", "application/json"]];
const start = performance.now();
for (let index = 0; index < count; index += 1) {
  const rid = await ipc.invoke("http.fetch", { method: "POST", url, headers, body });
  const head = await ipc.invoke("http.fetch_send", { rid });
  if (head.status < 200 || head.status >= 300) throw new Error("creation answered " + head.status);
  while (!(await ipc.invoke("http.fetch_read_body", { rid })).done);
}
return (performance.now() - start) / count;`;

/** A signed-in shell on the leads page once its pending count has settled; `use(shell, figures)` runs before it closes. */
function withLeadsPage(use) {
  return withDesktopShell("lead-calendar-desktop", async (shell) => {
    await shell.signIn(DEMO_OWNER);
    for (const list of Object.values(answered)) list.length = 0;
    await shell.goTo("/app/leads");
    const label = await shell.waitFor(
      `const button = ${SYNC_BUTTON};
       return button && !button.disabled && /\\(\\d+\\)$/.test(button.textContent.trim()) ? button.textContent.trim() : null;`,
      { timeoutMs: 180000, message: "the pending count" },
    );
    const listAt = answered.list.at(-1);
    const figures = {
      pending: Number(/\((\d+)\)$/.exec(label)[1]),
      reads: answered.activities.length,
      settle: Date.now() - listAt,
    };
    return await use(shell, figures);
  });
}

async function measureRun() {
  const token = await prepare(apiBase.origin, RUN_LEADS);
  return withLeadsPage(async (shell, opened) => {
    answered.map.length = 0;
    const start = Date.now();
    await shell.click(SYNC_BUTTON);
    const notice = await shell.waitFor(
      `return [...document.querySelectorAll("[role=status]")].map((note) => note.textContent).find((text) => text.includes("synced")) ?? null;`,
      { timeoutMs: 300000, message: "the run's notice" },
    );
    const toNotice = Date.now() - start;
    const toStored = answered.map[0] - start;
    const runReads = answered.activities.length - opened.reads;
    const pageToken = await shell.run(`return sessionStorage.getItem("project-velmora-token");`);
    const floor = await shell.run(
      BARE_WRITES,
      `${apiBase.href}/calendar/synchronization/google/events`,
      pageToken ?? token,
      opened.pending,
      BARE_EVENT,
    );
    return { ...opened, toStored, toNotice, notice, floor, runReads };
  });
}

async function main() {
  requireDesktopBuild();
  const { close } = await startBenchStandIn(apiBase, "lead-calendar", noteAnswers);
  try {
    console.log(`\nLead calendar synchronization in the desktop shell, median of ${RUNS} runs`);
    const reads = [];
    for (let run = 0; run < RUNS; run += 1) {
      await prepare(apiBase.origin, LEADS);
      reads.push(await withLeadsPage(async (_shell, figures) => figures));
    }
    console.log(
      `${LEADS} leads: ${reads[0].reads} activity reads on open; the count is usable ${median(reads.map((entry) => entry.settle)).toFixed(0)} ms after the lead list's answer (pending ${reads[0].pending}, appointments unknown until a run)`,
    );

    const runs = [];
    for (let run = 0; run < RUNS; run += 1) runs.push(await measureRun());
    // The count before a run knows the follow-ups only; the run also writes the appointments it reads.
    const items = Number(/^(\d+) lead calendar change/.exec(runs[0].notice)?.[1] ?? runs[0].pending);
    const stored = median(runs.map((entry) => entry.toStored));
    console.log(
      `first run writing ${items} items: map stored after ${stored} ms = ${(stored / items).toFixed(1)} ms per item (target ≤ ${TARGET_MS_PER_ITEM} ms)`,
    );
    console.log(
      `yardstick: ${items} bare event creations from the same page through the shell's HTTP facility take ${median(runs.map((entry) => entry.floor)).toFixed(1)} ms each`,
    );
    console.log(
      `notice after ${median(runs.map((entry) => entry.toNotice))} ms (the run read ${runs[0].runReads} leads' activities, six at a time): "${runs[0].notice}"`,
    );
  } finally {
    await close();
  }
}

runBench(main);
