// Subcontractors page benchmark in the desktop shell (the real executable under
// Xvfb through WebKitWebDriver), the counterpart of run.mjs in Chromium: with
// "All Businesses" chosen, how long the list, tiles and compliance issues take
// to draw after the register answer, and how long a switch between Active and
// Archived takes from the click to the drawn page (its request included). The
// seeded demo data is the yardstick; the load adds 2,000 subcontractors. An
// answer's moment is when the stand-in finished sending it, since the shell's
// requests go through its native HTTP facility, not the page's fetch.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18927/api/v1 make desktop   (once)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18927/api/v1 node bench/subcontractors/desktop.mjs [--runs 3]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL, where the build points. A measurement, not a test.
import { requireDesktopBuild, startBenchStandIn, withDesktopShell } from "../support/desktopBench.mjs";
import { listAnswerLog } from "../support/shellAndChromium.mjs";
import {
  benchNumber,
  control,
  DEMO_OWNER as OWNER,
  MAIN_SETTLE_HELPERS,
  medianMaxCell as cell,
  runBench,
} from "../support/pageBench.mjs";

const RUNS = benchNumber("runs", 3);
const TARGET_MS = 300;
const LOAD = 2000;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18927/api/v1");
// When the stand-in finished sending each answer of GET /subcontractors.
const listAnswers = listAnswerLog(/^\/api\/v1\/subcontractors(\?|$)/);

// In the page: chooses All Businesses, then Archived and Active; returns the wall-clock
// instant of the drawn list and the two switch times. A frame counts as the last once
// nothing changed inside <main> for QUIET_MS.
const PAGE_PROBE = String.raw`
${MAIN_SETTLE_HELPERS}
const button = (label) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === label);
const select = document.querySelector("[data-page-header] select[aria-label=Workspace]") ?? document.querySelector("select[aria-label=Workspace]");
const chosenAt = performance.now();
Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, "all");
select.dispatchEvent(new Event("change", { bubbles: true }));
await waitFor(() => document.querySelector("[aria-label='Payment totals']") && document.querySelector("section[aria-labelledby=subcontractor-list-heading] li"));
const drawnFrame = await settledAfter(chosenAt);
const drawnAt = Date.now() - (performance.now() - drawnFrame);
let start = performance.now();
button("Archived").click();
const archived = (await settledAfter(start)) - start;
start = performance.now();
button("Active").click();
const active = (await settledAfter(start)) - start;
return { drawnAt, archived, active, listed: document.querySelectorAll("section[aria-labelledby=subcontractor-list-heading] li").length };
`;

function measureOnce() {
  return withDesktopShell("subcontractors-desktop", async (shell) => {
    await shell.signIn(OWNER);
    await shell.goTo("/app/subcontractors");
    await shell.waitFor(
      `return document.querySelector("select[aria-label=Workspace]") !== null && document.querySelector("section[aria-labelledby=subcontractor-list-heading]") !== null;`,
      {
        timeoutMs: 30000,
        message: "the Subcontractor Manager",
      },
    );
    listAnswers.answers.length = 0;
    const result = await shell.run(PAGE_PROBE);
    const answeredAt = listAnswers.answeredBefore(result.drawnAt);
    return { ...result, draw: answeredAt === undefined ? null : result.drawnAt - answeredAt };
  });
}

async function measure(label, loaded) {
  await control(apiBase.origin, "POST", "/__control/reset");
  const total = loaded
    ? (await control(apiBase.origin, "POST", "/api/v1/__test__/subcontractors/load", { count: LOAD })).subcontractors
    : null;
  const runs = [];
  for (let run = 0; run < RUNS; run += 1) runs.push(await measureOnce());
  const pick = (key) => runs.map((result) => result[key]).filter((value) => value !== null);
  return {
    label: total ? `${label} (${total} listed)` : label,
    draws: pick("draw"),
    archived: pick("archived"),
    active: pick("active"),
  };
}

async function main() {
  requireDesktopBuild();
  const { close } = await startBenchStandIn(apiBase, "subcontractors", listAnswers.onRequest);
  try {
    const rows = [await measure("seeded demo data", false), await measure(`+${LOAD} subcontractors`, true)];
    console.log(`\nSubcontractors page in the desktop shell, All Businesses, median of ${RUNS} runs (max in brackets)`);
    console.log("data                                  | draw after answer    | to Archived          | back to Active");
    for (const row of rows)
      console.log(`${row.label.padEnd(37)} | ${cell(row.draws)} | ${cell(row.archived)} | ${cell(row.active)}`);
    console.log(`targets with the load: each ≤ ${TARGET_MS} ms`);
  } finally {
    await close();
  }
}

runBench(main);
