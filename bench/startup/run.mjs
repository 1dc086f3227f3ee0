// Start-up benchmark: time from process start to the first paint of
// index.html, and the resident memory of the whole process tree once the page
// has loaded, for the shell and for a bare WebKitGTK program on the same page.
//
//   xvfb-run -a node bench/startup/run.mjs [path/to/velmora] [runs]
//
// Needs a test build of the shell (it reports the first paint when
// VELMORA_BENCH_REPORT_PAINT is set) and the built interface in dist-windows.
// Builds the bare program into build/bench-startup on first use.
import { spawn, execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const shell = resolve(process.argv[2] ?? join(root, "build/desktop/src/velmora"));
const runs = Number(process.argv[3] ?? 7);
const dist = resolve(process.env.VELMORA_WEB_DIST ?? join(root, "dist-windows"));
const SETTLE_MS = 2000;  // after the first paint, before memory is read
const TIMEOUT_MS = 30000;

if (!process.env.DISPLAY) {
  console.error("Needs a display: run under xvfb-run -a.");
  process.exit(2);
}
for (const [what, path] of [["shell executable", shell], ["built interface", join(dist, "index.html")]]) {
  if (!existsSync(path)) {
    console.error(`No ${what} at ${path}; run make desktop first.`);
    process.exit(2);
  }
}

const bare = join(root, "build/bench-startup/bare_webview");
if (!existsSync(bare)) {
  mkdirSync(dirname(bare), { recursive: true });
  const flags = execFileSync("pkg-config", ["--cflags", "--libs", "webkit2gtk-4.1", "gtk+-3.0"], { encoding: "utf8" });
  execFileSync("sh", ["-c", `g++ -std=c++20 -O2 -o '${bare}' '${join(here, "bare_webview.cpp")}' ${flags}`], {
    stdio: "inherit",
  });
}

// Resident memory of a process and all its descendants, in KiB.
function treeRssKiB(pid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  let total = 0;
  const stack = [pid];
  while (stack.length) {
    const p = stack.pop();
    try {
      const status = readFileSync(`/proc/${p}/status`, "utf8");
      total += Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0);
    } catch {
      continue;
    }
    stack.push(...(children.get(p) ?? []));
  }
  return total;
}

function measure(command, args, env) {
  return new Promise((resolvePromise, reject) => {
    const home = mkdtempSync(join(tmpdir(), "velmora-bench-"));
    const started = performance.timeOrigin + performance.now();
    const child = spawn(command, args, {
      env: { ...process.env, XDG_DATA_HOME: home, VELMORA_BENCH_REPORT_PAINT: "1", ...env },
      stdio: ["ignore", "pipe", "ignore"],
    });
    let out = "";
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error(`${command}: no first paint within ${TIMEOUT_MS} ms`));
    }, TIMEOUT_MS);
    child.stdout.on("data", (data) => {
      out += data;
      const match = /velmora-bench first-paint-epoch-ms ([\d.]+)/.exec(out);
      if (!match) return;
      clearTimeout(timer);
      const paintMs = Number(match[1]) - started;
      setTimeout(() => {
        const rssKiB = treeRssKiB(child.pid);
        child.kill("SIGTERM");
        child.on("exit", () => {
          rmSync(home, { recursive: true, force: true });
          resolvePromise({ paintMs, rssMiB: rssKiB / 1024 });
        });
      }, SETTLE_MS);
    });
    child.on("error", reject);
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const results = { shell: [], bare: [] };
// Alternate the two so that machine load affects both alike; one warm-up each.
for (let i = -1; i < runs; i += 1) {
  const s = await measure(shell, []);
  const b = await measure(bare, [dist]);
  if (i >= 0) {
    results.shell.push(s);
    results.bare.push(b);
  }
}

const summary = {};
for (const [name, list] of Object.entries(results)) {
  summary[name] = { paintMs: median(list.map((r) => r.paintMs)), rssMiB: median(list.map((r) => r.rssMiB)) };
}
const paintRatio = summary.shell.paintMs / summary.bare.paintMs;
const rssDelta = summary.shell.rssMiB - summary.bare.rssMiB;
console.log(`runs: ${runs} each (medians), page: ${join(dist, "index.html")}`);
console.log(`first paint  shell ${summary.shell.paintMs.toFixed(0)} ms   bare ${summary.bare.paintMs.toFixed(0)} ms   ratio ${paintRatio.toFixed(2)}x (target ≤ 1.15x)`);
console.log(`memory (RSS) shell ${summary.shell.rssMiB.toFixed(1)} MiB   bare ${summary.bare.rssMiB.toFixed(1)} MiB   difference ${rssDelta >= 0 ? "+" : ""}${rssDelta.toFixed(1)} MiB (target ≤ +60 MiB)`);
const ok = paintRatio <= 1.15 && rssDelta <= 60;
console.log(ok ? "within target" : "OUTSIDE target");
process.exit(ok ? 0 : 1);
