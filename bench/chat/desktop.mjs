// Chat benchmark in the desktop shell (the real executable under Xvfb through
// WebKitWebDriver), the counterpart of run.mjs in Chromium: in the seeded
// General channel of 10,000 messages, how long the first page and each older
// page take to draw after the service's answer, next to a business whose
// General holds one message (the yardstick); and what two polls without news
// cost: changes to the conversation log and the longest main-thread stall. An
// answer's moment is when the stand-in finished sending it, since the shell's
// requests go through its native HTTP facility, not the page's fetch.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18925/api/v1 make desktop   (once)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18925/api/v1 node bench/chat/desktop.mjs [--runs 3] [--older 3]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL, where the build points. A measurement, not a test.
import { requireDesktopBuild, startBenchStandIn, withDesktopShell } from "../support/desktopBench.mjs";
import { benchNumber, DEMO_OWNER as OWNER, median, runBench } from "../support/pageBench.mjs";

const RUNS = benchNumber("runs", 3);
const OLDER = benchNumber("older", 3);
const TARGET_MS = 300;
const LONG_TASK_MS = 50;
const QUIET_POLLS_MS = 11_000; // two polls of 5 s
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18925/api/v1");
// When the stand-in finished sending each messages answer: [{url, at}] (ms since the epoch).
const answers = [];

// In the page: opens the chat of one business, pages back OLDER times, returns to the
// latest messages, then watches two polls. WebKit has no long-task entries, so the
// longest stall is the largest gap between animation frames beyond one frame's time.
const PAGE_PROBE = String.raw`
const [businessId, lastText, older] = args;
const QUIET_MS = 300;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let changedAt = 0;
let changes = 0;
const inLog = (node) => (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement)?.closest('[role="log"]') != null;
new MutationObserver((records) => {
  if (!records.some((record) => inLog(record.target))) return;
  changes += 1;
  requestAnimationFrame(() => (changedAt = performance.now()));
}).observe(document, { childList: true, subtree: true, characterData: true });
async function waitFor(test) {
  const deadline = performance.now() + 60000;
  while (!test()) {
    if (performance.now() > deadline) throw new Error("timed out");
    await sleep(10);
  }
}
const logText = () => document.querySelector('[role="log"]')?.textContent ?? "";
const settled = async (text) => {
  await waitFor(() => logText().includes(text) && performance.now() - changedAt >= QUIET_MS);
  return Date.now() - (performance.now() - changedAt);
};
const button = (label) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === label);

history.pushState({}, "", "/app/chat?businessId=" + businessId);
dispatchEvent(new PopStateEvent("popstate"));
const drawn = { first: await settled(lastText), older: [] };
for (let index = 1; index <= older; index += 1) {
  button("Older Messages").click();
  drawn.older.push(await settled("(#" + (10000 - index * 100) + ")"));
}
if (older > 0) {
  button("Latest Messages").click();
  await settled(lastText);
}
await sleep(1000);
changes = 0;
let longest = 0;
let last = performance.now();
let watching = true;
const frame = (now) => {
  longest = Math.max(longest, now - last - 16.7);
  last = now;
  if (watching) requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
await sleep(${QUIET_POLLS_MS});
watching = false;
return { drawn, changes, longest: Math.max(0, longest) };
`;

function measureOnce({ businessId, lastText, older }) {
  return withDesktopShell("chat-desktop", async (shell) => {
    await shell.signIn(OWNER);
    answers.length = 0;
    const result = await shell.run(PAGE_PROBE, businessId, lastText, older);
    const answerBefore = (pattern, at) => answers.filter((entry) => pattern.test(entry.url) && entry.at <= at).at(-1)?.at;
    const first = result.drawn.first - answerBefore(new RegExp(`business_id=${businessId}$`), result.drawn.first);
    const olderDraws = result.drawn.older.map((at) => at - answerBefore(/before=\d+$/, at));
    return { first, older: olderDraws.length ? Math.max(...olderDraws) : null, changes: result.changes, longest: result.longest };
  });
}

async function main() {
  requireDesktopBuild();
  const { close } = await startBenchStandIn(apiBase, "chat", (req, res) => {
    if (req.method === "GET" && req.url.startsWith("/api/v1/chat/messages?"))
      res.on("finish", () => answers.push({ url: req.url, at: Date.now() }));
  });
  try {
    /** @type {[string, { businessId: number, lastText: string, older: number }][]} */
    const rows = [
      ["General, 1 message (yardstick)", { businessId: 3, lastText: "Canyon crew: plans are in the office.", older: 0 }],
      ["General, 10,000 messages", { businessId: 2, lastText: "(#10000)", older: OLDER }],
    ];
    console.log(`\nChat page in the desktop shell, median of ${RUNS} runs`);
    console.log(
      "conversation                      | first page draw | slowest older page | log changes over 2 quiet polls | longest stall then",
    );
    for (const [name, setup] of rows) {
      const runs = [];
      for (let run = 0; run < RUNS; run += 1) runs.push(await measureOnce(setup));
      const cell = (key) => (runs[0][key] === null ? "n/a" : `${median(runs.map((entry) => entry[key])).toFixed(1)} ms`);
      console.log(
        `${name.padEnd(33)} | ${cell("first").padStart(15)} | ${cell("older").padStart(18)} | ${String(median(runs.map((entry) => entry.changes))).padStart(30)} | ${cell("longest").padStart(10)}`,
      );
    }
    console.log(
      `target: each page drawn within ${TARGET_MS} ms of its answer; a poll without news changes nothing, no stall over ${LONG_TASK_MS} ms`,
    );
  } finally {
    await close();
  }
}

runBench(main);
