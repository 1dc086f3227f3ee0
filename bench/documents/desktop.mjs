// Company documents in the desktop shell (the real executable under Xvfb
// through WebKitWebDriver), the counterpart of run.mjs: the first page of the
// seeded "Equipment manual" (100 pages, several MB) timed from the press on its
// "View" to the frame after its canvas is drawn, split at the moment the file
// has arrived (the dialog's "Loading document…" gone). Cold is the first view
// in a fresh shell (renderer and worker script loaded on demand), warm a view
// after that. Yardstick: the same file read by the web view's own fetch.
// Target 1.5 s.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:8971/api/v1 make desktop   (once)
//   VELMORA_API_BASE_URL=http://127.0.0.1:8971/api/v1 node bench/documents/desktop.mjs [--runs 5] [--exe path,path…]
//
// With --exe, each run launches every named executable in turn (builds to compare in one run).
// The stand-in listens on the port of VELMORA_API_BASE_URL, where the build points. A measurement, not a test.
import { execSync } from "node:child_process";
import { requireDesktopBuild, startBenchStandIn, withDesktopShell } from "../support/desktopBench.mjs";
import { benchOption, DEMO_OWNER, medianMaxCell as cell, runBench, signIn } from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "5"));
const TARGET_MS = 1500;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:8971/api/v1");
const TITLE = "Equipment manual";

// In the page: "View", then the file's arrival and the first page's canvas drawn, then "Close".
const VIEW_PROBE = String.raw`
const [title] = args;
const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
const button = (label) => [...document.querySelectorAll("button")].find((b) => b.getAttribute("aria-label") === label || b.textContent.trim() === label);
const dialog = () => document.querySelector("dialog[open]");
const until = async (condition) => {
  const deadline = performance.now() + 60000;
  while (!condition()) {
    if (performance.now() > deadline) throw new Error("timed out");
    await frame();
  }
  return performance.now();
};
const pressedAt = performance.now();
button("View " + title).click();
const arrived = await until(() => dialog() && !dialog().textContent.includes("Loading document"));
const drawn = await until(() => {
  const canvas = dialog()?.querySelector("canvas");
  return Boolean(canvas && canvas.width > 0 && !dialog().textContent.includes("Loading"));
});
await frame();
const shown = performance.now();
if (dialog().textContent.includes("could not be displayed")) throw new Error("the PDF was not displayed");
button("Close").click();
await until(() => !dialog());
return { arrived: arrived - pressedAt, drawn: shown - pressedAt };
`;

// In the page: the same file read by the web view's own fetch.
const FETCH_PROBE = String.raw`
const [url, token] = args;
const started = performance.now();
const response = await fetch(url, { headers: { Authorization: "Bearer " + token } });
await response.arrayBuffer();
return performance.now() - started;
`;

function measureShell(exe, token, fileUrl) {
  return withDesktopShell(
    "documents-desktop",
    async (shell) => {
      await shell.waitFor(`return document.querySelector("input[name=email]") !== null;`, {
        message: "the native sign-in form",
        timeoutMs: 60000,
      });
      await shell.signIn(DEMO_OWNER);
      await shell.goTo("/app/documents");
      await shell.waitFor(
        `return [...document.querySelectorAll("button")].some((b) => b.getAttribute("aria-label") === ${JSON.stringify(`View ${TITLE}`)});`,
        {
          timeoutMs: 30000,
          message: "the documents list",
        },
      );
      const cold = await shell.run(VIEW_PROBE, TITLE);
      const warm = await shell.run(VIEW_PROBE, TITLE);
      const fetched = await shell.run(FETCH_PROBE, fileUrl, token);
      return { cold, warm, fetched };
    },
    exe,
  );
}

async function main() {
  const executables = benchOption("exe", "") ? benchOption("exe", "").split(",") : [null];
  if (!executables[0]) requireDesktopBuild();
  const { close } = await startBenchStandIn(apiBase, "documents");
  try {
    const token = await signIn(apiBase.origin);
    const listed = await (await fetch(`${apiBase.href}/documents`, { headers: { Authorization: `Bearer ${token}` } })).json();
    const manual = listed.find((document) => document.title === TITLE);
    const fileUrl = `${apiBase.href.replace(/\/$/, "")}/documents/${manual.id}/view`;
    const runs = new Map(executables.map((exe) => [exe, []]));
    for (let run = 0; run < RUNS; run += 1)
      for (const exe of executables) runs.get(exe).push(await measureShell(exe, token, fileUrl));
    console.log(
      `\n"${TITLE}" (${manual.size_bytes} bytes, 100 pages) in the desktop shell, median (max) of ${RUNS} runs; load: ${execSync("uptime").toString().trim()}`,
    );
    for (const [exe, entries] of runs) {
      if (exe) console.log(`\n${exe}`);
      console.log(
        `first page drawn after View, cold:        ${cell(entries.map((entry) => entry.cold.drawn))}   target ${TARGET_MS} ms`,
      );
      console.log(`  of which the file arriving:            ${cell(entries.map((entry) => entry.cold.arrived))}`);
      console.log(`first page drawn after View, warm:        ${cell(entries.map((entry) => entry.warm.drawn))}`);
      console.log(`  of which the file arriving:            ${cell(entries.map((entry) => entry.warm.arrived))}`);
      console.log(`  yardstick, the web view's fetch of it: ${cell(entries.map((entry) => entry.fetched))}`);
    }
  } finally {
    await close();
  }
}

runBench(main);
