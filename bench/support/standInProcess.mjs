// A stand-in of a given checkout in a process of its own, for measurements of the
// stand-in itself. Besides the API and the test controls it answers
// `GET /__bench/stats`: the process's CPU time, its memory (after a full garbage
// collection with `?gc=1`), the sizes of the tables named in `?tables=a,b`, and the
// longest event-loop delay since the last `?reset=1` (perf_hooks'
// monitorEventLoopDelay): how long one request held every other one up.
import { spawn } from "node:child_process";

const SERVER_SOURCE = `
  const { monitorEventLoopDelay } = await import("node:perf_hooks");
  const { createServiceServer } = await import(process.argv[1] + "/local-service/src/app.mjs");
  const server = createServiceServer({ controls: true });
  // A slow build's answer may take minutes (the measurement is how long): no request is cut off meanwhile.
  server.requestTimeout = 0;
  server.headersTimeout = 0;
  const loop = monitorEventLoopDelay({ resolution: 1 });
  loop.enable();
  const [handle] = server.listeners("request");
  server.removeAllListeners("request");
  server.on("request", (req, res) => {
    if (!req.url.startsWith("/__bench/stats")) return handle(req, res);
    const query = new URL(req.url, "http://stand-in").searchParams;
    if (query.get("gc") === "1") globalThis.gc?.();
    const { user, system } = process.cpuUsage();
    const { rss, heapUsed } = process.memoryUsage();
    const tables = Object.fromEntries(
      (query.get("tables") ?? "").split(",").filter(Boolean).map((name) => [name, server.store.table(name).size]),
    );
    const stats = { cpu_ms: (user + system) / 1000, rss, heap_used: heapUsed, loop_max_ms: loop.max / 1e6, tables };
    if (query.get("reset") === "1") loop.reset();
    res.setHeader("Content-Type", "application/json");
    res.end(JSON.stringify(stats));
  });
  server.listen(Number(process.argv[2]), "127.0.0.1", () => console.log("ready"));
  process.stdin.on("end", () => process.exit(0));
  process.stdin.resume();
`;

/**
 * Starts the stand-in of the checkout `dir` (a folder holding local-service/) on `port`.
 * @param {string} dir
 * @param {number} port
 * @returns {Promise<{ origin: string, stats: (query?: Record<string, string>) => Promise<any>, stop: () => void }>}
 */
export async function startStandInProcess(dir, port) {
  const flags = process.env.BENCH_STANDIN_NODE_FLAGS?.split(" ").filter(Boolean) ?? [];
  const child = spawn(
    process.execPath,
    ["--expose-gc", ...flags, "--input-type=module", "-e", SERVER_SOURCE, dir, String(port)],
    {
      stdio: ["pipe", "pipe", "inherit"],
    },
  );
  await new Promise((resolve, reject) => {
    child.stdout.once("data", resolve);
    child.once("exit", (code) => reject(new Error(`stand-in in ${dir} exited with ${code}`)));
  });
  const origin = `http://127.0.0.1:${port}`;
  return {
    origin,
    stats: async (query = {}) => (await fetch(`${origin}/__bench/stats?${new URLSearchParams(query)}`)).json(),
    stop: () => child.stdin.end(),
  };
}

/**
 * The builds to measure from `--builds name=dir,…` (a checkout each), this one by default.
 * @param {string | undefined} text
 * @param {string} repoRoot
 */
export function buildsFrom(text, repoRoot) {
  return (text ?? `this=${repoRoot}`).split(",").map((entry) => {
    const [name, dir] = entry.split("=");
    return { name, dir: dir ?? name };
  });
}

/** The value at fraction `q` (0 to 1) of the sorted `values`. */
export function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? NaN;
}

/** The machine's load averages, for the printed record. */
export async function loadText() {
  const os = await import("node:os");
  return os
    .loadavg()
    .map((value) => value.toFixed(1))
    .join(" ");
}
