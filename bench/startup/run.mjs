// Start-up benchmark: from process start to the sign-in card visible on the
// screen, and the memory of each program's whole process tree once the page
// settled, for
//   - the shell (the executable as built),
//   - a bare WebKitGTK program showing the same built interface with the same
//     rendering policy as the shell chose (see bare_webview.cpp),
//   - Debian's Chromium in app mode on the same interface served by the stand-in.
// Runs are interleaved (the order rotates every round) so that machine load
// falls on all three alike; medians and the spread (min–max) are printed, and
// for each pair with the shell the median of its per-round ratio with a 95 %
// interval (the medians of few rounds move by a few percent between runs).
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" node bench/startup/run.mjs [path/to/velmora] [rounds]
//     [--against path/to/earlier/velmora]...
//
// --against adds an earlier build of the shell (a saved copy of the
// executable) to the same interleaved rounds: on a busy machine a change is
// only seen against its predecessor measured alongside it. It can be given more
// than once (several steps of a change side by side).
//
// "Visible" is seen from outside, on the X screen: the moment the sign-in card
// is on screen (not the loading placeholder), the same test for every program. The stand-in serves the API and, for Chromium,
// the page, on the build's service base URL; nothing else may listen there.
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir, loadavg } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { CHROMIUM as chromium } from "../support/pageBench.mjs";
import { pairedRatio } from "../support/pairedRatio.mjs";
import { processTree } from "../support/processTree.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const args = process.argv.slice(2);
const earlierBuilds = [];
for (let at = args.indexOf("--against"); at >= 0; at = args.indexOf("--against")) {
  earlierBuilds.push(resolve(args.splice(at, 2)[1] ?? ""));
}
// The first earlier build is "earlier", the next ones "earlier2", "earlier3", …
const earlierName = (i) => (i === 0 ? "earlier" : `earlier${i + 1}`);
const shell = resolve(args[0] ?? join(root, "build/desktop/src/velmora"));
const rounds = Number(args[1] ?? 9);
const dist = resolve(process.env.VELMORA_WEB_DIST ?? join(root, "dist-windows"));
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:8787/api/v1");
const SETTLE_MS = 3000; // after the card is visible, before memory is read
const TIMEOUT_MS = 60000;
// The sign-in card of the dark theme the interface starts in: at least 100 000
// pixels of its face (#1a2128, about 0.18 Mpx with its fields) in the right
// half of a 1280×860 window at the origin. The loading placeholder has none.
const CARD = { x: 640, y: 0, width: 640, height: 860, colour: "1a2128", pixels: 100000 };

if (!process.env.DISPLAY) {
  console.error('Needs a display: run under xvfb-run -a -s "-screen 0 1600x1000x24".');
  process.exit(2);
}
const required = [
  ["shell executable", shell],
  ["built interface", join(dist, "index.html")],
  ["Chromium", chromium],
];
for (const earlier of earlierBuilds) required.push(["earlier shell executable", earlier]);
for (const [what, path] of required) {
  if (!existsSync(path)) {
    console.error(`No ${what} at ${path}.`);
    process.exit(2);
  }
}

// The two helper programs, rebuilt when their source is newer.
const tools = join(root, "build/bench-startup");
function buildTool(name, packages) {
  const out = join(tools, name);
  const source = join(here, `${name}.cpp`);
  if (existsSync(out) && statSync(out).mtimeMs >= statSync(source).mtimeMs) return out;
  mkdirSync(tools, { recursive: true });
  const flags = execFileSync("pkg-config", ["--cflags", "--libs", ...packages], { encoding: "utf8" }).trim();
  execFileSync("sh", ["-c", `g++ -std=c++20 -O2 -o '${out}' '${source}' ${flags}`], { stdio: "inherit" });
  return out;
}
const bare = buildTool("bare_webview", ["webkit2gtk-4.1", "gtk+-3.0"]);
const watcher = buildTool("screen_watch", ["x11"]);

// RSS and PSS summed over a process tree, in MiB (PSS shares pages fairly between processes).
function treeMemory(pid) {
  let rss = 0;
  let pss = 0;
  let processes = 0;
  for (const p of processTree(pid)) {
    try {
      const rollup = readFileSync(`/proc/${p}/smaps_rollup`, "utf8");
      rss += Number(/^Rss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      pss += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      processes += 1;
    } catch {
      // gone, or a kernel thread
    }
  }
  return { rssMiB: rss / 1024, pssMiB: pss / 1024, processes };
}

function startWatcher() {
  return new Promise((resolveReady, reject) => {
    const child = spawn(watcher, [CARD.x, CARD.y, CARD.width, CARD.height, CARD.colour, CARD.pixels, TIMEOUT_MS].map(String), {
      stdio: ["ignore", "pipe", "inherit"],
    });
    let out = "";
    let readyReported = false;
    const seen = new Promise((resolveSeen, rejectSeen) => {
      child.stdout.on("data", (d) => {
        out += d;
        if (out.includes("ready\n") && !readyReported) {
          readyReported = true;
          resolveReady({ seen, child });
        }
        const match = /seen ([\d.]+)/.exec(out);
        if (match) resolveSeen(Number(match[1]));
        if (out.includes("timeout")) rejectSeen(new Error("the sign-in card never became visible"));
      });
    });
    child.on("error", reject);
  });
}

// args may be a function of the run's own temporary home, which is removed afterwards.
async function measure(name, command, args, env = {}) {
  const home = mkdtempSync(join(tmpdir(), "velmora-bench-"));
  const { seen } = await startWatcher();
  const started = Date.now(); // wall clock, as the watcher reports
  const child = spawn(command, typeof args === "function" ? args(home) : args, {
    env: {
      ...process.env,
      XDG_DATA_HOME: home,
      XDG_CACHE_HOME: join(home, "cache"),
      XDG_CONFIG_HOME: join(home, "config"),
      ...env,
    },
    stdio: ["ignore", "ignore", "pipe"],
    detached: true,
  });
  let stderr = "";
  child.stderr.on("data", (d) => (stderr += d));
  try {
    const visible = await seen;
    await new Promise((r) => setTimeout(r, SETTLE_MS));
    const memory = treeMemory(child.pid);
    return { name, visibleMs: visible - started, ...memory, stderr };
  } finally {
    try {
      process.kill(-child.pid, "SIGKILL"); // the whole group: helpers included
    } catch {
      // already gone
    }
    if (child.exitCode === null && child.signalCode === null) await once(child, "exit");
    await new Promise((r) => setTimeout(r, 300)); // the window leaves the screen
    rmSync(home, { recursive: true, force: true });
  }
}

// The stand-in: the API for all three, and the built interface for Chromium.
const { createServiceServer } = await import(join(root, "local-service/src/app.mjs"));
const service = createServiceServer({ staticDir: dist });
await new Promise((resolveListen, reject) => {
  service.once("error", (e) => reject(new Error(`cannot serve the stand-in on ${apiBase.host}: ${e.message}`)));
  service.listen(Number(apiBase.port || 80), apiBase.hostname, resolveListen);
});

// The shell decides its rendering policy; the bare program is given the same.
const probe = await measure("shell", shell, []);
const policyOff = /accelerated compositing off/.test(probe.stderr);
const programs = {
  shell: () => measure("shell", shell, []),
  bare: () => measure("bare", bare, [dist, policyOff ? "--compositing=off" : "--compositing=default"]),
  chromium: () =>
    measure("chromium", chromium, (home) => [
      "--no-sandbox", // the benchmark may run as root, where Chromium refuses its sandbox
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-features=Translate",
      `--user-data-dir=${join(home, "chromium")}`, // a fresh profile each run, removed with the home
      "--window-position=0,0",
      "--window-size=1280,860",
      `--app=${apiBase.origin}/`,
    ]),
};
earlierBuilds.forEach((earlier, i) => {
  programs[earlierName(i)] = () => measure(earlierName(i), earlier, []);
});

const names = Object.keys(programs);
const results = Object.fromEntries(names.map((name) => [name, []]));
const loadBefore = loadavg();
for (let round = -1; round < rounds; round += 1) {
  const order = names.map((_, i) => names[(i + Math.max(round, 0)) % names.length]);
  for (const name of order) {
    const r = await programs[name]();
    if (round >= 0) results[name].push(r); // the first round warms the disk cache
  }
}
const loadAfter = loadavg();
service.closeAllConnections();
service.close();

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => {
  const s = sorted(xs);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const stats = (list, key) => {
  const xs = list.map((r) => r[key]);
  return { median: median(xs), min: Math.min(...xs), max: Math.max(...xs) };
};
const summary = {};
for (const name of names) {
  summary[name] = {
    visible: stats(results[name], "visibleMs"),
    rss: stats(results[name], "rssMiB"),
    pss: stats(results[name], "pssMiB"),
    processes: results[name][0].processes,
  };
}
const fmt = (s, unit, digits = 0) => `${s.median.toFixed(digits)} ${unit} (${s.min.toFixed(digits)}–${s.max.toFixed(digits)})`;
console.log(`rounds: ${rounds} (interleaved, after one warm-up round); medians (min–max)`);
console.log(
  `load average before ${loadBefore.map((x) => x.toFixed(1)).join(" ")}, after ${loadAfter.map((x) => x.toFixed(1)).join(" ")} on ${(await import("node:os")).cpus().length} cores`,
);
console.log(
  `rendering policy: accelerated compositing ${policyOff ? "off" : "left to the engine"} (shell and bare program alike)`,
);
for (const name of names) {
  const s = summary[name];
  console.log(
    `${name.padEnd(9)} sign-in card visible ${fmt(s.visible, "ms").padEnd(24)} RSS ${fmt(s.rss, "MiB").padEnd(22)} PSS ${fmt(s.pss, "MiB")}  (${s.processes} processes)`,
  );
}
const ratio = (a, b, key) => summary[a][key].median / summary[b][key].median;
// The shell's time over the other program's in the same round (see pairedRatio.mjs).
const perRound = (other) => {
  const r = pairedRatio(
    results.shell.map((x) => x.visibleMs),
    results[other].map((x) => x.visibleMs),
  );
  return `per round ${r.median.toFixed(3)}x (95 % interval ${r.low.toFixed(3)}–${r.high.toFixed(3)}x)`;
};
console.log(
  `shell / chromium  visible ${ratio("shell", "chromium", "visible").toFixed(2)}x (target ≤ 1.0x)   PSS ${ratio("shell", "chromium", "pss").toFixed(2)}x (target ≤ 0.85x)   RSS ${ratio("shell", "chromium", "rss").toFixed(2)}x`,
);
console.log(`                  visible ${perRound("chromium")}`);
console.log(
  `shell / bare      visible ${ratio("shell", "bare", "visible").toFixed(2)}x (target ≤ 1.0x)   PSS ${ratio("shell", "bare", "pss").toFixed(2)}x   RSS ${ratio("shell", "bare", "rss").toFixed(2)}x`,
);
console.log(`                  visible ${perRound("bare")}`);
earlierBuilds.forEach((earlier, i) => {
  const name = earlierName(i);
  console.log(`${name} build: ${earlier}`);
  console.log(
    `shell / ${name.padEnd(9)} visible ${ratio("shell", name, "visible").toFixed(2)}x   PSS ${ratio("shell", name, "pss").toFixed(2)}x   RSS ${ratio("shell", name, "rss").toFixed(2)}x`,
  );
  console.log(`                  visible ${perRound(name)}`);
});
