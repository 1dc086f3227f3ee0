// The account's data export at 100 MiB, saved in the desktop shell (the real executable under
// Xvfb through WebKitWebDriver) and downloaded in Debian's Chromium.
//
// Desktop: from the press on "Export Your Data" to "Your export was saved.", less the time the
// save dialog stood open (found and accepted by the X11 window tool): the answer read through
// the shell's HTTP facility, checked, and sent raw to the chosen file's one-time address. Yardstick: the web
// view's own fetch of the same bytes (POST, read whole). Targets: ≤ 3× the yardstick, and the
// peak memory of the shell's whole process tree (PSS) ≤ 3× the archive above its idle level.
// Chromium: the press to the finished download, beside Chromium's own fetch of the same bytes.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:8931/api/v1 make client JOBS=4   (once; and the X11 tool:
//   cmake --build build/desktop --target velmora_x11_window_tool)
//   VELMORA_API_BASE_URL=http://127.0.0.1:8931/api/v1 node bench/export/run.mjs [--runs 3]
//     [--against OTHER_BUILD | --builds name=BUILD,name=BUILD]   (a build folder or executable each,
//     all built for that address; the builds take turns run by run, each in a shell of its own)
//     [--timeline]   (each save's memory by process every half second)
//
// A measurement, not a test.
import { execFile } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdir, mkdtemp, readFile, rm } from "node:fs/promises";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { processTree } from "../support/processTree.mjs";
import { promisify } from "node:util";
import { desktopExecutable, launchDesktopShellWithRetry } from "../../e2e/support/desktopShell.mjs";
import {
  benchOption,
  buildsOption,
  control,
  DEMO_OWNER,
  median,
  runBench,
  signIn,
  signedInContext,
  withPageBench,
} from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "3"));
const ARCHIVE_PADDING = 100 * 1024 * 1024;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:8931/api/v1");
const X11_TOOL = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  "../../build/desktop/tests/gui/velmora_x11_window_tool",
);
const execFileAsync = promisify(execFile);
const MiB = 1024 * 1024;

// ---- the process tree and its memory ---------------------------------------------------------

/** The kind of a process of the tree: the shell, the web view's page or network process, or another helper. */
function processKind(pid) {
  try {
    const name = readFileSync(`/proc/${pid}/comm`, "utf8").trim();
    if (name.startsWith("WebKitWebProces")) return "web";
    if (name.startsWith("WebKitNetworkPr")) return "network";
    if (name === "velmora") return "shell";
    return "other";
  } catch {
    return "other";
  }
}

const KINDS = ["shell", "web", "network", "other"];

/** PSS and RSS of the tree in bytes, with the PSS of each kind of process. */
function treeMemory(pid) {
  let pss = 0;
  let rss = 0;
  const kinds = Object.fromEntries(KINDS.map((kind) => [kind, 0]));
  for (const member of processTree(pid)) {
    try {
      const rollup = readFileSync(`/proc/${member}/smaps_rollup`, "utf8");
      const memberPss = Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0) * 1024;
      pss += memberPss;
      rss += Number(/^Rss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0) * 1024;
      kinds[processKind(member)] += memberPss;
    } catch {
      // gone
    }
  }
  return { pss, rss, kinds };
}

/** Whether each save prints its memory over time (`--timeline`), to see which process holds the peak when. */
const TIMELINE = process.argv.includes("--timeline");

/**
 * Samples the tree every 25 ms until stopped; answers the peaks, the whole tree's and each kind's
 * (and with --timeline every sample, as `timeline`).
 */
function memorySampler(pid) {
  const peak = { pss: 0, rss: 0, kinds: Object.fromEntries(KINDS.map((kind) => [kind, 0])), timeline: [] };
  const sample = () => {
    const now = treeMemory(pid);
    if (TIMELINE) peak.timeline.push({ at: Date.now(), ...now });
    peak.pss = Math.max(peak.pss, now.pss);
    peak.rss = Math.max(peak.rss, now.rss);
    for (const kind of KINDS) peak.kinds[kind] = Math.max(peak.kinds[kind], now.kinds[kind]);
  };
  sample();
  const timer = setInterval(sample, 25);
  return () => {
    clearInterval(timer);
    sample();
    return peak;
  };
}

/** The shell process that runs with `dataHome` as its XDG data folder. */
function shellPid(dataHome) {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const cmdline = readFileSync(`/proc/${entry}/cmdline`, "utf8");
      if (!cmdline.includes("--automation")) continue;
      if (readFileSync(`/proc/${entry}/environ`, "utf8").split("\0").includes(`XDG_DATA_HOME=${dataHome}`)) return Number(entry);
    } catch {
      // not ours to read, or gone
    }
  }
  throw new Error("the shell's process was not found");
}

/** Memory once nothing moved for a while: the lowest of a few samples. */
async function idleMemory(pid) {
  let low = { pss: Infinity, rss: Infinity, kinds: Object.fromEntries(KINDS.map((kind) => [kind, Infinity])) };
  for (let i = 0; i < 8; i += 1) {
    const now = treeMemory(pid);
    low = {
      pss: Math.min(low.pss, now.pss),
      rss: Math.min(low.rss, now.rss),
      kinds: Object.fromEntries(KINDS.map((kind) => [kind, Math.min(low.kinds[kind], now.kinds[kind])])),
    };
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  return low;
}

/** The samples of `timelines` every `step` ms: time since `start` and each kind's PSS above idle, in MiB. */
function printTimeline(start, idle, timelines, step = 500) {
  let next = 0;
  for (const entry of timelines.flat()) {
    if (entry.at - start < next) continue;
    next = entry.at - start + step;
    const kinds = KINDS.slice(0, 3)
      .map((kind) => `${kind} ${((entry.kinds[kind] - idle.kinds[kind]) / MiB).toFixed(0).padStart(4)}`)
      .join("  ");
    console.log(
      `      ${String(entry.at - start).padStart(6)} ms  tree ${((entry.pss - idle.pss) / MiB).toFixed(0).padStart(4)}  ${kinds}`,
    );
  }
}

/** Each kind's peak above its idle level, in MiB. */
const kindsAbove = (peak, idle) =>
  KINDS.map((kind) => `${kind} ${((peak.kinds[kind] - idle.kinds[kind]) / MiB).toFixed(0)}`).join(", ");

// ---- in the page -------------------------------------------------------------------------------

const button = (label) =>
  `[...document.querySelectorAll("main button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)})`;

// Notes the press and the saved notice with the page's clock.
const ARM_PROBE = String.raw`
window.__exportTimes = {};
const target = ${button("Export Your Data")};
target.addEventListener("click", () => Object.assign(window.__exportTimes, { pressedAt: performance.now(), pressedWall: Date.now() }), { capture: true, once: true });
const observer = new MutationObserver(() => {
  const main = document.querySelector("main").textContent;
  if (main.includes("Your export was saved.")) { Object.assign(window.__exportTimes, { savedAt: performance.now(), savedWall: Date.now() }); observer.disconnect(); }
  if (main.includes("Please try again")) { window.__exportTimes.failed = main; observer.disconnect(); }
});
observer.observe(document.querySelector("main"), { childList: true, subtree: true, characterData: true });
return true;
`;

// Started here and read back later: a long fetch outlasts the driver's script time-out.
const FETCH_PROBE = String.raw`
const [url, token] = args;
window.__fetchResult = null;
const started = performance.now();
fetch(url, { method: "POST", headers: { Authorization: "Bearer " + token } })
  .then((response) => response.arrayBuffer().then((bytes) => ({ ms: performance.now() - started, size: bytes.byteLength, status: response.status })))
  .catch((error) => ({ error: String(error) }))
  .then((result) => (window.__fetchResult = result));
return true;
`;

// ---- the two runtimes ------------------------------------------------------------------------

/**
 * The desktop builds to measure: `--builds name=PATH,name=PATH` or `--against PATH` (that build
 * beside this checkout's), each PATH an executable or a build folder; this checkout's alone otherwise.
 */
function desktopBuilds() {
  const executable = (given) => {
    const resolved = path.resolve(given);
    return existsSync(path.join(resolved, "src/velmora")) ? path.join(resolved, "src/velmora") : resolved;
  };
  const against = benchOption("against", null);
  const named =
    buildsOption() ??
    (against
      ? [
          ["before", against],
          ["this", desktopExecutable()],
        ]
      : [["this", desktopExecutable()]]);
  return named.map(([name, given]) => {
    const exe = given ? executable(given) : null;
    if (!exe || !existsSync(exe)) throw new Error(`No desktop executable for ${name}: ${given}`);
    return { name, exe };
  });
}

/** A signed-in shell of one build on the settings page, its export section open. */
async function openExportShell({ name, exe }) {
  const dataHome = await mkdtemp(path.join(os.tmpdir(), "velmora-bench-export-"));
  process.env.VELMORA_E2E_DESKTOP_EXE = exe;
  try {
    const runHome = await mkdtemp(path.join(dataHome, "run-"));
    const { shell } = await launchDesktopShellWithRetry(async () => ({ dataHome: runHome }));
    const session = { name, exe, shell, dataHome, saves: [], fetches: [] };
    try {
      session.x11 = (...args) =>
        execFileAsync(X11_TOOL, args, { env: { ...process.env, DISPLAY: shell.display }, timeout: 60_000 });
      await shell.signIn(DEMO_OWNER);
      await shell.goTo("/app/settings");
      await shell.waitFor(
        `return ${button("Export Your Data")} !== undefined || [...document.querySelectorAll("main summary")].some((s) => s.textContent.includes("Export Your Data"));`,
        {
          timeoutMs: 30000,
          message: "the settings page",
        },
      );
      await shell.run(
        `[...document.querySelectorAll("main details > summary")].find((s) => s.textContent.includes("Export Your Data")).click(); return true;`,
      );
      await shell.waitFor(`return ${button("Export Your Data")} !== undefined;`, { message: "the export button" });
      session.pid = shellPid(runHome);
      return session;
    } catch (error) {
      await shell.close();
      throw error;
    }
  } catch (error) {
    await rm(dataHome, { recursive: true, force: true });
    throw error;
  }
}

async function closeExportShell(session) {
  await session.shell.close().catch(() => undefined);
  await rm(session.dataHome, { recursive: true, force: true });
}

/** One press on "Export Your Data" to the saved notice, the file checked against the archive. */
async function saveOnce({ name, shell, pid, x11, dataHome }, archive, run) {
  const idle = await idleMemory(pid);
  await shell.run(ARM_PROBE);
  const stop = memorySampler(pid);
  await shell.click(button("Export Your Data"));
  // The dialog opens once the archive arrived and passed its checks; a failure shows on the page instead.
  for (const deadline = Date.now() + 180_000; ;) {
    const shown = await x11("wait", "Export Your Data", "2000").then(
      () => true,
      () => false,
    );
    if (shown) break;
    // The page can be too busy to answer for a while on a loaded machine.
    const failed = await shell.run(`return window.__exportTimes.failed ?? null;`).catch(() => null);
    if (failed || Date.now() > deadline) throw new Error(failed ?? "no save dialog");
  }
  const shownAt = Date.now();
  // The answer's arrival and checks until here; the file's writing after the dialog.
  const arrivalPeak = stop();
  const stopWriting = memorySampler(pid);
  const target = path.join(dataHome, `export-${run}`);
  await mkdir(target);
  await x11("prepend", "Export Your Data", `${target}/`);
  const acceptedAt = Date.now();
  const times = await shell.waitFor(`const t = window.__exportTimes; return t.savedAt || t.failed ? t : null;`, {
    timeoutMs: 180000,
    message: "the saved notice",
  });
  const writingPeak = stopWriting();
  const peak = { pss: Math.max(arrivalPeak.pss, writingPeak.pss), rss: Math.max(arrivalPeak.rss, writingPeak.rss) };
  if (times.failed) throw new Error(times.failed);
  const saved = await readFile(path.join(target, "velmora-data-export.zip"));
  if (createHash("sha256").update(saved).digest("hex") !== archive.sha256) throw new Error("the saved file is not the archive");
  await rm(target, { recursive: true, force: true });
  const dialog = acceptedAt - shownAt;
  console.log(
    `  ${name} desktop save ${run + 1}: ${times.savedAt - times.pressedAt - dialog} ms, ${((peak.pss - idle.pss) / MiB).toFixed(0)} MiB above idle`,
  );
  console.log(
    `    press to dialog ${shownAt - times.pressedWall} ms, PSS above idle by process: ${kindsAbove(arrivalPeak, idle)} MiB`,
  );
  console.log(
    `    dialog accepted to notice ${times.savedWall - acceptedAt} ms, PSS above idle by process: ${kindsAbove(writingPeak, idle)} MiB`,
  );
  if (TIMELINE) printTimeline(times.pressedWall, idle, [arrivalPeak.timeline, writingPeak.timeline]);
  return {
    total: times.savedAt - times.pressedAt,
    dialog,
    ms: times.savedAt - times.pressedAt - dialog,
    pss: peak.pss - idle.pss,
    rss: peak.rss - idle.rss,
  };
}

/** The web view's own fetch of the same bytes (the yardstick). */
async function fetchOnce({ shell, pid }, origin, token, archive) {
  const idle = await idleMemory(pid);
  const stop = memorySampler(pid);
  await shell.run(FETCH_PROBE, `${origin}/api/v1/settings/data-export`, token);
  const result = await shell.waitFor(`return window.__fetchResult;`, { timeoutMs: 180000, message: "the web view's fetch" });
  if (result.error) throw new Error(result.error);
  const peak = stop();
  if (result.size !== archive.size) throw new Error(`the web view's fetch read ${result.size} bytes`);
  return { ms: result.ms, pss: peak.pss - idle.pss };
}

/** Every build's saves and yardstick fetches, the builds taking turns run by run. */
async function desktopRuns(origin, token, archive) {
  const sessions = [];
  try {
    for (const build of desktopBuilds()) sessions.push(await openExportShell(build));
    for (let run = 0; run < RUNS; run += 1)
      for (const session of sessions) session.saves.push(await saveOnce(session, archive, run));
    for (let run = 0; run < RUNS; run += 1)
      for (const session of sessions) session.fetches.push(await fetchOnce(session, origin, token, archive));
    return sessions;
  } finally {
    for (const session of sessions) await closeExportShell(session);
  }
}

async function chromiumRuns(browser, origin, token, archive) {
  const context = await signedInContext(browser, origin, token);
  try {
    const page = await context.newPage();
    await page.goto("/app/settings");
    await page.locator("main details > summary", { hasText: "Export Your Data" }).click();
    const downloads = [];
    for (let run = 0; run < RUNS; run += 1) {
      const started = Date.now();
      const [download] = await Promise.all([
        page.waitForEvent("download", { timeout: 180000 }),
        page.getByRole("button", { name: "Export Your Data" }).click(),
      ]);
      const file = await download.path();
      const ms = Date.now() - started;
      const size = (await readFile(file)).length;
      if (size !== archive.size) throw new Error(`Chromium saved ${size} bytes`);
      await download.delete();
      downloads.push(ms);
    }
    const fetches = [];
    for (let run = 0; run < RUNS; run += 1) {
      fetches.push(
        await page.evaluate(
          async ([url, bearer]) => {
            const started = performance.now();
            const response = await fetch(url, { method: "POST", headers: { Authorization: `Bearer ${bearer}` } });
            await response.arrayBuffer();
            return performance.now() - started;
          },
          [`${origin}/api/v1/settings/data-export`, token],
        ),
      );
    }
    return { downloads, fetches };
  } finally {
    await context.close();
  }
}

const ms = (values) =>
  `${median(values).toFixed(0).padStart(6)} ms (${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)})`;
const mib = (values) =>
  `${(median(values) / MiB).toFixed(0).padStart(6)} MiB (${(Math.min(...values) / MiB).toFixed(0)}–${(Math.max(...values) / MiB).toFixed(0)})`;

async function main() {
  if (!desktopExecutable() && !buildsOption())
    throw new Error("No desktop build (build/desktop/src/velmora) for this API address.");
  await withPageBench({ name: "export", controls: true, apiBase }, async ({ origin, browser }) => {
    await control(origin, "PUT", "/api/v1/__test__/settings/data-export", { mode: "large", bytes: ARCHIVE_PADDING });
    const token = await signIn(origin);
    const first = await fetch(`${origin}/api/v1/settings/data-export`, {
      method: "POST",
      headers: { Authorization: `Bearer ${token}` },
    });
    const bytes = Buffer.from(await first.arrayBuffer());
    const archive = { size: bytes.length, sha256: createHash("sha256").update(bytes).digest("hex") };
    console.log(
      `Archive: ${archive.size.toLocaleString("en")} bytes (${(archive.size / MiB).toFixed(1)} MiB); load average ${os
        .loadavg()
        .map((v) => v.toFixed(1))
        .join(" ")}, ${os.cpus().length} processors`,
    );

    const desktop = await desktopRuns(origin, token, archive);
    const chromium = await chromiumRuns(browser, origin, token, archive);

    console.log(`\nData export of ${(archive.size / MiB).toFixed(1)} MiB, median of ${RUNS} runs`);
    let met = true;
    for (const { name, saves, fetches } of desktop) {
      const saveMs = median(saves.map((entry) => entry.ms));
      const fetchMs = median(fetches.map((entry) => entry.ms));
      const peak = Math.max(...saves.map((entry) => entry.pss));
      const buildMet = saveMs <= 3 * fetchMs && peak <= 3 * archive.size;
      met &&= buildMet;
      console.log(
        `\nDesktop shell (${name}), press to "Your export was saved." less the open dialog:  ${ms(saves.map((entry) => entry.ms))}`,
      );
      console.log(
        `  (press to notice ${ms(saves.map((entry) => entry.total))}; dialog open ${ms(saves.map((entry) => entry.dialog))})`,
      );
      console.log(
        `  yardstick, the web view's own fetch of the same bytes:               ${ms(fetches.map((entry) => entry.ms))}`,
      );
      console.log(`  ratio ${(saveMs / fetchMs).toFixed(2)}×   target ≤ 3×`);
      console.log(
        `  process tree above idle during the save, PSS:                       ${mib(saves.map((entry) => entry.pss))}   target ≤ ${((3 * archive.size) / MiB).toFixed(0)} MiB`,
      );
      console.log(
        `  (RSS ${mib(saves.map((entry) => entry.rss))}; during the yardstick fetch, PSS ${mib(fetches.map((entry) => entry.pss))})`,
      );
      console.log(`  ${buildMet ? "targets met" : "target missed"}`);
    }
    console.log("");
    console.log(`Chromium, press to the finished download:                           ${ms(chromium.downloads)}`);
    console.log(`  Chromium's own fetch of the same bytes:                             ${ms(chromium.fetches)}`);
    console.log(
      `\nLoad average afterwards ${os
        .loadavg()
        .map((v) => v.toFixed(1))
        .join(" ")}`,
    );
    console.log(met ? "Targets met." : "Target missed (by at least one build).");
  });
}

runBench(main);
